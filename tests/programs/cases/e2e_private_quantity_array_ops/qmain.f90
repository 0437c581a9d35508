program qmain
  use qty_mod
  implicit none
  type(q) :: x(4), y(4), z(4), s
  real :: r(4)
  integer :: i
  x = qv((/ 1., 2., 3., 4. /), 1, 0)
  y = qv(0.5, (/ 1, 1, 1, 1 /), (/ 0, -1, 0, -1 /))
  z = x * y
  r = z
  print '(4f7.2)', r
  print '(3i3)', (dims_of(z(i)), i = 1, 4)
  z = x + x(4:1:-1)
  r = z
  print '(4f7.2)', r
  print '(4l2)', z == qv(5., 1, 0)
  print '(l2)', all(x * y == y * x)
  s = x .dot. x(4:1:-1)
  r(1:1) = (/ s /)
  print '(f7.2,3i3)', r(1), dims_of(s)
  z = 2.5
  r = z
  print '(4f7.2,3i3)', r, dims_of(z(2))
  z(2:3) = -1.
  r = z + x * z
  print '(4f7.2)', r
end program qmain
