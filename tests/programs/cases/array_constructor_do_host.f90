! An array constructor's implied-DO variable that the host also uses is the
! host's variable for the internal procedures.
program p
  integer, parameter :: a(2) = (/ (i, i = 1, 2) /)
  i = 0
  call one
  print '(I4)', i
  call two
  print '(3I4)', i, a
contains
  subroutine one
    integer :: i
    i = 99
  end subroutine
  subroutine two
    i = 5
  end subroutine
end program
