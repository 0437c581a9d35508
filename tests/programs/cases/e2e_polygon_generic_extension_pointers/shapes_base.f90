module geom_base
  implicit none
  private
  integer, parameter, public :: rk = selected_real_kind(10)
  type, public :: point
    real(rk) :: x = 0, y = 0
  end type point
  public :: area, describe, operator(+), operator(.dist.)
  interface area
    module procedure area_triangle
  end interface
  interface describe
    module procedure describe_point
  end interface
  interface operator(+)
    module procedure add_points
  end interface
  interface operator(.dist.)
    module procedure distance
  end interface
contains
  real(rk) function area_triangle(a, b, c)
    type(point), intent(in) :: a, b, c
    area_triangle = 0.5_rk * abs((b%x - a%x) * (c%y - a%y) - (c%x - a%x) * (b%y - a%y))
  end function area_triangle
  function describe_point(p) result(s)
    type(point), intent(in) :: p
    character(len=24) :: s
    write(s, '("(",f8.3,",",f8.3,")")') p%x, p%y
  end function describe_point
  elemental function add_points(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x + b%x, a%y + b%y)
  end function add_points
  elemental real(rk) function distance(a, b)
    type(point), intent(in) :: a, b
    distance = sqrt((a%x - b%x)**2 + (a%y - b%y)**2)
  end function distance
end module geom_base
