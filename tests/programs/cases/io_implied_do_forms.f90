! Implied DOs in I/O lists: a count read in the same list, negative steps,
! zero trips, triangular nests, CHARACTER items of run-time length and
! substrings of array elements.
program io_implied_do_forms
  integer :: n, i, j, k(10), m(3,3)
  character(len=12) :: s
  character(len=3) :: w(4)
  read *, n, (k(i), i = 1, n)
  print *, n, (k(i), i = 1, n)
  write (*, '(10I3)') (k(i), i = n, 1, -1)
  write (*, '(10I3)') (k(i), i = 1, 0)
  write (*, '(A)') 'after zero trip'
  do i = 1, 3
    do j = 1, 3
      m(i, j) = 10 * i + j
    end do
  end do
  write (*, '(3I4)') ((m(i, j), j = 1, i), i = 1, 3)
  write (*, '(9I4)') m
  write (*, '(3I4)') (m(i, 4 - i), i = 1, 3)
  n = 5
  s = repeat('.', 12)
  read (*, '(A)') s(1:n)
  print *, '[', s(1:n), ']'
  call rdd(s(3:n+4))
  print *, '[', s, ']'
  read *, (w(i), i = 1, 4)
  print *, (trim(w(i)) // ',', i = 1, 4)
  write (*, '(4(A, :, "-"))') (w(i)(2:3), i = 1, 4)
contains
  subroutine rdd(c)
    character(*) :: c
    read (*, '(A)') c
  end subroutine
end program io_implied_do_forms
