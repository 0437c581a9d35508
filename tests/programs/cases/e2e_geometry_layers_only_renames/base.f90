module geometry_base
  implicit none
  private
  public :: wp, point, operator(+), operator(-), norm, describe, origin, scale
  integer, parameter :: wp = selected_real_kind(10)
  type point
    real(wp) :: x = 0, y = 0
  end type point
  type(point), parameter :: origin = point(0.0_wp, 0.0_wp)
  interface operator(+)
    module procedure add_points
  end interface
  interface operator(-)
    module procedure sub_points, neg_point
  end interface
  interface norm
    module procedure norm_point
  end interface
  interface describe
    module procedure describe_point
  end interface
  interface scale
    module procedure scale_point
  end interface
  integer :: counter = 0
contains
  elemental function add_points(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x + b%x, a%y + b%y)
  end function add_points
  elemental function sub_points(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x - b%x, a%y - b%y)
  end function sub_points
  elemental function neg_point(a) result(c)
    type(point), intent(in) :: a
    type(point) :: c
    c = point(-a%x, -a%y)
  end function neg_point
  elemental real(wp) function norm_point(a)
    type(point), intent(in) :: a
    norm_point = sqrt(a%x**2 + a%y**2)
  end function norm_point
  function describe_point(p) result(s)
    type(point), intent(in) :: p
    character(len=24) :: s
    counter = counter + 1
    write(s, '("(",f8.3,",",f8.3,")")') p%x, p%y
  end function describe_point
  elemental function scale_point(p, f) result(q)
    type(point), intent(in) :: p
    real(wp), intent(in) :: f
    type(point) :: q
    q = point(p%x * f, p%y * f)
  end function scale_point
end module geometry_base
