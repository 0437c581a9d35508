! A $PRAGMA naming an internal or module procedure before the procedure is
! declared gives it the convention; the program compiles and runs.
module pragma_before_mod
!$PRAGMA C (bump)
contains
  subroutine bump(a)
    integer :: a
    a = a + 100
  end subroutine
end module

program pragma_internal_before
  use pragma_before_mod
!$PRAGMA C (addto), STDCALL (twice)
  integer :: k, j
  k = 1
  do j = 1, 3
    call addto(k, 41)
  end do
  call bump(k)
  print '(2i5)', k, twice(k)
contains
  subroutine addto(a, b)
    integer :: a, b
    a = a + b
  end subroutine
  integer function twice(n)
    integer :: n
    twice = 2 * n
  end function
end program
