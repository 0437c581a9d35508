module geometry_report
  use geometry_base, only: wp, point, pt_describe => describe, length => norm, operator(-)
  use geometry_shapes, only: polygon, make_regular, perimeter, area, poly_describe => describe, centroid
  implicit none
contains
  subroutine report(p)
    type(polygon), intent(in) :: p
    write(*,'(a,1x,a,2f10.4,1x,a)') trim(poly_describe(p)), 'perimeter/area', perimeter(p), area(p), &
         trim(pt_describe(rounded(centroid(p))))
  end subroutine report
  ! to a thousandth, a zero without its sign
  type(point) function rounded(c)
    type(point), intent(in) :: c
    rounded = point(anint(c%x * 1000) / 1000 + 0.0_wp, anint(c%y * 1000) / 1000 + 0.0_wp)
  end function rounded
  real(wp) function spread_of(p)
    type(polygon), intent(in) :: p
    spread_of = maxval(length(p%v(1:p%n) - p%v(1)))
  end function spread_of
end module geometry_report
