! Defined assignments of derived-type and CHARACTER values inside FORALL
! and WHERE: elemental and array-valued PURE functions of the variable
! (kept for every index value first; gfortran reads what earlier calls
! defined), an ELSEWHERE chain with a CHARACTER right side, and
! substrings of sections whose bounds are the index (no variable read),
! a scalar element of the variable into sections of it.
module fvdef
  implicit none
  type t
    integer :: v
  end type t
  interface assignment(=)
    module procedure sett, setc
  end interface
contains
  elemental subroutine sett(a, b)
    type(t), intent(out) :: a
    type(t), intent(in) :: b
    a%v = b%v + 1000
  end subroutine sett
  elemental subroutine setc(a, s)
    type(t), intent(out) :: a
    character(len=*), intent(in) :: s
    a%v = len(s) * 100 + ichar(s(1:1)) - ichar('a')
  end subroutine setc
  elemental function bump(a) result(r)
    type(t), intent(in) :: a
    type(t) :: r
    r%v = a%v * 2
  end function bump
  pure function both(a, b) result(r)
    type(t), intent(in) :: a(:), b(:)
    type(t) :: r(size(a))
    r%v = a%v + b%v
  end function both
end module fvdef
program forall_da_values
  use fvdef
  implicit none
  type(t) :: z(2, 3), y(6)
  character(len=2) :: names(3)
  integer :: i
  z%v = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  forall (i = 1:2) z(i, :) = bump(z(3 - i, :))
  print *, z%v
  forall (i = 1:2) z(i, :) = both(z(3 - i, :), z(1, :))
  print *, z%v
  y%v = (/ 1, 2, 3, 4, 5, 6 /)
  where (y%v > 2)
    y = bump(y(6:1:-1))
  elsewhere (y%v > 1)
    y = 'bcd'
  elsewhere
    y = y(6:1:-1)
  end where
  print *, y%v
  names = (/ 'ab', 'cd', 'ef' /)
  forall (i = 1:2) z(i, :) = names(:)(i:i) // names(3:1:-1)
  print *, z%v
  y%v = (/ 1, 2, 3, 4, 5, 6 /)
  forall (i = 1:2) y(3 * i - 2:3 * i) = y(7 - 3 * i)
  print *, y%v
end program forall_da_values
