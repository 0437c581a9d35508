program shapes
  use geom_poly, only: polygon, make_regular, area, describe, perimeter, pt => point, rk, operator(.dist.), operator(+)
  implicit none
  type(polygon) :: sq, hexa, tri
  type(pt) :: o, c
  integer :: n
  real(rk) :: pi
  pi = acos(-1.0_rk)
  o = pt(0, 0)
  c = pt(2.5_rk, -1.0_rk)
  sq = make_regular(4, sqrt(2.0_rk))
  hexa = make_regular(6, 1.0_rk, centre=c)
  write(*,'(a)') describe(sq)
  write(*,'(a)') describe(hexa)
  write(*,'(a,2f12.6)') 'square area, perimeter :', area(sq), perimeter(sq)
  write(*,'(a,2f12.6)') 'hexagon area, perimeter:', area(hexa), perimeter(hexa)
  write(*,'(a,f12.6)') 'triangle area          :', area(o, pt(4, 0), pt(0, 3))
  write(*,'(a,f12.6)') 'distance o to c        :', o .dist. c
  write(*,'(a,a)') 'sum point              : ', describe(o + c + c)
  write(*,'(a)') ' n     area/pi-r^2   perimeter/2pi'
  do n = 3, 48, 9
    tri = make_regular(n, 1.0_rk, o + c)
    write(*,'(i3,2f16.10)') n, area(tri) / pi, perimeter(tri) / (2 * pi)
    deallocate(tri%v)
  end do
  write(*,'(a,l2)') 'shared vertices        :', associated(sq%v)
  tri = sq
  tri%v(1) = pt(9, 9)
  write(*,'(a,a)') 'pointer copy aliases   : ', describe(sq%v(1))
end program shapes
