module shapes_mod
  implicit none
  integer, parameter :: nmax = 4
  type point
    real :: x = 0.0, y = 0.0
  end type point
  type polygon
    integer :: n = 0
    type(point) :: v(nmax)
    character(len=8) :: name = 'none'
  end type polygon
  interface operator(-)
    module procedure psub
  end interface
  interface area
    module procedure poly_area, tri_area
  end interface
contains
  type(point) function psub(a, b)
    type(point), intent(in) :: a, b
    psub = point(a%x - b%x, a%y - b%y)
  end function psub
  real function cross(a, b)
    type(point), intent(in) :: a, b
    cross = a%x * b%y - a%y * b%x
  end function cross
  real function poly_area(p)
    type(polygon), intent(in) :: p
    integer :: i, j
    poly_area = 0.0
    do i = 1, p%n
      j = mod(i, p%n) + 1
      poly_area = poly_area + cross(p%v(i), p%v(j))
    end do
    poly_area = abs(poly_area) / 2.0
  end function poly_area
  real function tri_area(a, b, c)
    type(point), intent(in) :: a, b, c
    tri_area = abs(cross(b - a, c - a)) / 2.0
  end function tri_area
  function centroid(p) result(c)
    type(polygon), intent(in) :: p
    type(point) :: c
    c%x = sum(p%v(1:p%n)%x) / p%n
    c%y = sum(p%v(1:p%n)%y) / p%n
  end function centroid
  subroutine translate(p, d)
    type(polygon), intent(inout) :: p
    type(point), intent(in) :: d
    p%v(1:p%n)%x = p%v(1:p%n)%x + d%x
    p%v(1:p%n)%y = p%v(1:p%n)%y + d%y
  end subroutine translate
end module shapes_mod

program e2e_polygon_shapes
  use shapes_mod
  implicit none
  type(polygon) :: sq, tri, list(3), empty
  type(point) :: c
  integer :: i, k
  sq%n = 4
  sq%name = 'square'
  sq%v = (/ point(0.0, 0.0), point(2.0, 0.0), point(2.0, 2.0), point(0.0, 2.0) /)
  tri = polygon(3, (/ point(0.0, 0.0), point(4.0, 0.0), point(0.0, 3.0), point(0.0, 0.0) /), 'triangle')
  write(*,'(a,f8.3)') 'sq area ', area(sq)
  write(*,'(a,f8.3)') 'tri area', area(tri)
  write(*,'(a,f8.3)') 'tri3    ', area(tri%v(1), tri%v(2), tri%v(3))
  c = centroid(tri)
  write(*,'(a,2f8.3)') 'centroid', c
  call translate(sq, point(1.0, -1.0))
  write(*,'(8f6.2)') sq%v
  write(*,'(a,f8.3)') 'moved   ', area(sq)
  list = (/ sq, tri, empty /)
  do i = 1, 3
    write(*,'(i2,1x,a8,i3,f8.3)') i, list(i)%name, list(i)%n, sum(list(i)%v%x)
  end do
  k = maxloc(list%n, dim=1)
  write(*,'(a,a)') 'most vertices: ', trim(list(k)%name)
  write(*,'(4f6.2)') list(2)%v(:)%y
  where (list%n > 0) list%name = 'used'
  write(*,'(3(a,1x))') list%name
end program e2e_polygon_shapes
