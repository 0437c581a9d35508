! Variable format expressions: widths, digits and counts given by
! integer expressions in angle brackets, evaluated at each statement.
program variable_format
  implicit none
  integer :: n, w, d, k
  integer(2) :: m
  real :: x
  x = 3.14159
  do n = 1, 4
    write (*, '(I<N>)') 7
  end do
  do w = 6, 9
    d = w - 4
    write (*, 100) x
  end do
  k = 3
  write (*, 200) 1, 2, 3
  write (*, 300) k
  k = 4
  write (*, 300) k
  m = 5
  write (*, '(''['', A<M>, '']'')') 'ab'
  print '(I<K+1>, 1X, ''don''''t'')', 42
  read (*, 400) k, n
  write (*, '(I<K/4>, I4)') n, k
100 format (F<W>.<D>)
200 format (<K>I3)
300 format ('k=', I<K-1>, <K>X, '|')
400 format (I<M-3>, I<M-2>)
end program variable_format
