module shapes_base
  implicit none
  private
  public :: shape, area, perimeter, operator(.bigger.), make_rect, make_circ, pi
  real, parameter :: pi = 3.14159265
  type shape
    private
    integer :: kind = 0
    real :: a = 0, b = 0
  end type
  interface area
    module procedure area_one, area_many
  end interface
  interface operator(.bigger.)
    module procedure bigger
  end interface
contains
  function make_rect(w, h) result(s)
    real, intent(in) :: w, h
    type(shape) :: s
    s%kind = 1; s%a = w; s%b = h
  end function
  function make_circ(r) result(s)
    real, intent(in) :: r
    type(shape) :: s
    s%kind = 2; s%a = r
  end function
  elemental real function area_one(s)
    type(shape), intent(in) :: s
    select case (s%kind)
    case (1)
      area_one = s%a * s%b
    case (2)
      area_one = pi * s%a**2
    case default
      area_one = 0
    end select
  end function
  real function area_many(s, n)
    type(shape), intent(in) :: s(:)
    integer, intent(in) :: n
    area_many = sum(area_one(s(1:n)))
  end function
  real function perimeter(s)
    type(shape), intent(in) :: s
    if (s%kind == 1) then
      perimeter = 2 * (s%a + s%b)
    else
      perimeter = 2 * pi * s%a
    end if
  end function
  logical function bigger(x, y)
    type(shape), intent(in) :: x, y
    bigger = area_one(x) > area_one(y)
  end function
end module
