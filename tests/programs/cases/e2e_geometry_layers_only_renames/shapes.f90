module geometry_shapes
  use geometry_base
  implicit none
  private
  public :: polygon, make_regular, perimeter, area, norm, describe, centroid, operator(+)
  type polygon
    type(point) :: v(12)
    integer :: n = 0, tag = 0
  end type polygon
  interface norm
    module procedure polygon_size
  end interface
  interface describe
    module procedure describe_polygon
  end interface
  interface operator(+)
    module procedure shift_polygon
  end interface
contains
  function make_regular(n, r, c) result(p)
    integer, intent(in) :: n
    real(wp), intent(in) :: r
    type(point), intent(in), optional :: c
    type(polygon) :: p
    integer :: k
    real(wp) :: t
    p%n = n
    do k = 1, n
      t = 2 * acos(-1.0_wp) * (k - 1) / n
      p%v(k) = point(r * cos(t), r * sin(t))
    end do
    if (present(c)) p%v(1:n) = p%v(1:n) + c
  end function make_regular
  real(wp) function perimeter(p)
    type(polygon), intent(in) :: p
    perimeter = sum(norm(p%v(2:p%n) - p%v(1:p%n-1))) + norm(p%v(1) - p%v(p%n))
  end function perimeter
  real(wp) function area(p)
    type(polygon), intent(in) :: p
    integer :: k, j
    area = 0
    do k = 1, p%n
      j = mod(k, p%n) + 1
      area = area + p%v(k)%x * p%v(j)%y - p%v(j)%x * p%v(k)%y
    end do
    area = abs(area) / 2
  end function area
  real(wp) function polygon_size(p)
    type(polygon), intent(in) :: p
    polygon_size = maxval(norm(p%v(1:p%n) - centroid(p)))
  end function polygon_size
  type(point) function centroid(p)
    type(polygon), intent(in) :: p
    centroid = scale(sum_points(p%v(1:p%n)), 1.0_wp / p%n)
  end function centroid
  function sum_points(v) result(s)
    type(point), intent(in) :: v(:)
    type(point) :: s
    integer :: k
    s = point(0.0_wp, 0.0_wp)
    do k = 1, size(v)
      s = s + v(k)
    end do
  end function sum_points
  function describe_polygon(p) result(s)
    type(polygon), intent(in) :: p
    character(len=24) :: s
    write(s, '(i0,"-gon r=",f7.3)') p%n, norm(p)
  end function describe_polygon
  function shift_polygon(p, d) result(q)
    type(polygon), intent(in) :: p
    type(point), intent(in) :: d
    type(polygon) :: q
    q = p
    q%v(1:p%n) = p%v(1:p%n) + d
  end function shift_polygon
end module geometry_shapes
