program generic_merge
  use all_shapes, only: circle, rect, area, describe, operator(.scaled.)
  implicit none
  type(circle) :: c
  type(rect) :: r, rs(3)
  integer :: i

  c = circle(2.0)
  r = rect(3.0, 0.5)
  call describe(c)
  call describe(r)
  call describe(c .scaled. 0.5)
  call describe(r .scaled. 2.0)
  rs = (/ (rect(real(i), 2.0), i = 1, 3) /)
  write (*, '(a,f8.3)') 'sum of rects', area(rs)
  write (*, '(a,f8.3)') 'sum of sect ', area(rs(2:3))
  write (*, '(a,f8.3)') 'grown circle', area((c .scaled. 2.0) .scaled. 0.25)
  call describe(rs(2) .scaled. area(c .scaled. 0.0))
end program generic_merge
