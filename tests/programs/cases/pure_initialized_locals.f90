! A local of a PURE or ELEMENTAL procedure given an initial value, in its
! declaration or by DATA, is static: each is refused. A local of a type
! with default initialization and named constants are not.
module pure_initialized_locals_m
  implicit none
  type t
    integer :: k = 3
  end type
contains
  pure integer function counted(n)
    integer, intent(in) :: n
    integer :: calls = 0
    counted = n + calls
  end function
  pure subroutine by_data(x)
    real, intent(out) :: x
    real :: y
    data y /1.0/
    x = y
  end subroutine
  elemental real function scaled(x)
    real, intent(in) :: x
    real :: factor = 2.0
    scaled = x * factor
  end function
  pure integer function allowed(n)
    integer, intent(in) :: n
    type(t) :: w
    integer, parameter :: c = 2
    w%k = n
    allowed = w%k + c
  end function
end module pure_initialized_locals_m
