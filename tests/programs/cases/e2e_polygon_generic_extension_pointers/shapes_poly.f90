module geom_poly
  use geom_base, only: rk, point, area, describe, operator(.dist.), operator(+)
  implicit none
  private
  public :: polygon, area, describe, perimeter, make_regular, operator(+), operator(.dist.), point, rk
  type polygon
    integer :: n = 0
    type(point), pointer :: v(:) => null()
  end type polygon
  interface area
    module procedure area_polygon
  end interface
  interface describe
    module procedure describe_polygon
  end interface
  interface perimeter
    module procedure perimeter_polygon
  end interface
contains
  real(rk) function area_polygon(p)
    type(polygon), intent(in) :: p
    integer :: i
    area_polygon = 0
    do i = 2, p%n - 1
      area_polygon = area_polygon + area(p%v(1), p%v(i), p%v(i+1))
    end do
  end function area_polygon
  function describe_polygon(p) result(s)
    type(polygon), intent(in) :: p
    character(len=40) :: s
    write(s, '(i0,"-gon, first vertex ",a)') p%n, trim(adjustl(describe(p%v(1))))
  end function describe_polygon
  real(rk) function perimeter_polygon(p)
    type(polygon), intent(in) :: p
    perimeter_polygon = sum(p%v .dist. cshift_pts(p%v))
  contains
    function cshift_pts(v) result(w)
      type(point), intent(in) :: v(:)
      type(point) :: w(size(v))
      w = cshift(v, 1)
    end function cshift_pts
  end function perimeter_polygon
  function make_regular(n, r, centre) result(p)
    integer, intent(in) :: n
    real(rk), intent(in) :: r
    type(point), intent(in), optional :: centre
    type(polygon) :: p
    integer :: k
    real(rk) :: th
    p%n = n
    allocate(p%v(n))
    do k = 1, n
      th = 2 * acos(-1.0_rk) * (k - 1) / n
      p%v(k) = point(r * cos(th), r * sin(th))
    end do
    if (present(centre)) p%v = p%v + spread(centre, 1, n)
  end function make_regular
end module geom_poly
