module geom_more
  use geom_ops, only: point, polyline, wp, plen => length
  implicit none
  interface plen
    module procedure point_norm
  end interface
contains
  elemental real(wp) function point_norm(p)
    type(point), intent(in) :: p
    point_norm = sqrt(p%x**2 + p%y**2)
  end function point_norm
end module geom_more

program shapes
  use geom_more
  use geom_ops, only: segment, length, operator(.to.), operator(-), make_line, hull_area
  implicit none
  type(polyline) :: sq, tri, lines(2)
  type(segment) :: s(3)
  type(point) :: p(3)
  integer :: i
  real(wp) :: xs(5) = (/ 0, 2, 2, 0, 0 /), ys(5) = (/ 0, 0, 2, 2, 0 /)
  sq = make_line('square', xs, ys)
  tri = make_line('triangle', (/ 0.0_wp, 3.0_wp, 0.0_wp, 0.0_wp /), (/ 0.0_wp, 0.0_wp, 4.0_wp, 0.0_wp /))
  write (*, '(a12, 2f10.4)') sq%name, plen(sq), hull_area(sq)
  write (*, '(a12, 2f10.4)') tri%name, length(tri), hull_area(tri)
  p = tri%v(1:3)
  s = p .to. cshift(p, 1)
  write (*, '(3f10.4)') length(s)
  write (*, '(3f10.4)') plen(p), plen(s)
  write (*, '(3f10.4)') plen(p(3) - p(2)), plen(p - p(2))
  lines(1) = sq
  lines(2) = tri
  lines(1)%v(3)%x = 5
  write (*, '(2(a, f9.4, 1x))') (trim(lines(i)%name), plen(lines(i)), i = 1, 2)
  write (*, '(f9.4)') plen(sq)
end program shapes
