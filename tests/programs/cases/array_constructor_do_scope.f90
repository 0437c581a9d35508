! The implied-DO variable of an array constructor belongs to the implied
! DO: with no other use in the host, each internal procedure's variable of
! that name is its own.
program p
  integer, parameter :: a(2) = (/ (i, i = 1, 2) /)
  call two
  print '(2I4)', a
contains
  subroutine one
    i = 99
  end subroutine
  subroutine two
    i = 5
    call one
    print '(I4)', i
  end subroutine
end program
