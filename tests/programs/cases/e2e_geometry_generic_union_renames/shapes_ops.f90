module geom_ops
  use geom_base
  implicit none
  private
  public :: point, segment, polyline, length, operator(-), operator(.to.), wp, make_line, hull_area
  interface length
    module procedure line_length
  end interface
  interface operator(-)
    module procedure pdiff
  end interface
  interface operator(.to.)
    module procedure join
  end interface
contains
  real(wp) function line_length(p)
    type(polyline), intent(in) :: p
    integer :: n
    n = size(p%v)
    line_length = sum(length(p%v(1:n-1) .to. p%v(2:n)))
  end function line_length
  elemental function join(a, b) result(s)
    type(point), intent(in) :: a, b
    type(segment) :: s
    s = segment(a, b)
  end function join
  elemental function pdiff(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x - b%x, a%y - b%y)
  end function pdiff
  function make_line(name, xs, ys) result(p)
    character(len=*), intent(in) :: name
    real(wp), intent(in) :: xs(:), ys(:)
    type(polyline) :: p
    integer :: i
    allocate (p%v(size(xs)))
    do i = 1, size(xs)
      p%v(i) = point(xs(i), ys(i))
    end do
    p%name = name
  end function make_line
  real(wp) function hull_area(p)
    type(polyline), intent(in) :: p
    type(point) :: d(size(p%v))
    integer :: n
    n = size(p%v)
    d = p%v - p%v(1)
    hull_area = 0.5_wp * abs(sum(d(1:n-1)%x * d(2:n)%y - d(2:n)%x * d(1:n-1)%y))
  end function hull_area
end module geom_ops
