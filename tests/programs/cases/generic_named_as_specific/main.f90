program gnas_main
  use gnas_shapes, only: s => show, width, area, inside
  use gnas_mid, only: twice, show, w2 => width
  implicit none
  real :: m(2,3)
  m = 1.5
  call s(1.0)
  call s(2.0)
  call s((/ 1.0, 2.0, 3.0 /))
  print '(f6.2,2f6.2,f6.2)', width(1.0), width((/ 1.0, 2.0 /)), width(6.0)
  print '(2f6.2)', area(2.0, 3.5), area(m)
  call inside()
  call show((/ 5.0, 6.0 /))
  call show(0.5)
  print '(3f6.2)', w2(3.0), w2((/ 1.0, 1.5 /))
  print '(f6.2)', twice(1.0)
end program gnas_main
