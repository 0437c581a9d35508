program geometry_layers
  use geometry_shapes
  use geometry_report
  use geometry_base, only: point, origin, describe, wp, operator(-), scale
  implicit none
  type(polygon) :: tri, sq, hexa, moved
  type(point) :: c, pts(3)
  integer :: n
  tri = make_regular(3, 1.0_wp)
  sq = make_regular(4, 2.0_wp, point(1.0_wp, -1.0_wp))
  hexa = make_regular(6, 1.5_wp)
  call report(tri)
  call report(sq)
  call report(hexa)
  moved = hexa + point(3.0_wp, 4.0_wp)
  call report(moved)
  c = centroid(moved)
  write(*,'(a,a)') 'centroid: ', trim(describe(c))
  write(*,'(a,f10.5)') 'norm of centroid: ', norm(c)
  write(*,'(a,f10.5)') 'norm of polygon: ', norm(moved)
  write(*,'(a,f10.5)') 'spread: ', spread_of(moved)
  pts = (/ point(1.0_wp, 2.0_wp), origin, -point(3.0_wp, 0.5_wp) /)
  pts = scale(pts - pts(3), 2.0_wp)
  write(*,'(3(a,1x))') (trim(describe(pts(n))), n = 1, 3)
  do n = 3, 12, 3
    tri = make_regular(n, 1.0_wp)
    write(*,'(i3,2f12.8)') n, perimeter(tri) / 2, area(tri)
  end do
end program geometry_layers
