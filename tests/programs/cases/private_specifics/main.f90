program private_specifics
  use shapes
  implicit none
  type(box) :: b, c
  b = box(2.0, 3.0)
  c = 1.5
  print '(2f8.3)', area(b), area(4.0)
  call show(7)
  call show(b .plus. c)
end program
