module helpers
  implicit none
contains
  real function cube(a)
    real, intent(in) :: a
    cube = a * a * a
  end function cube
end module helpers

program vector_ops
  use vectors
  use helpers
  implicit none
  type(vec) :: a, b, vs(4), ws(4)
  type(stats) :: st
  real :: r(3)
  integer :: i
  a = vec(1.0, 2.0, 3.0)
  b = (/ 0.5, -1.0, 2.0 /)
  print '(a,3f7.2)', 'a+b ', a + b
  print '(a,3f7.2)', '2*a ', 2.0 * a
  print '(a,3f7.2)', 'b*3 ', b * 3.0
  print '(a,f8.3)', 'dot ', a .dot. b
  print '(a,f8.4)', 'norm ', norm(a + b)
  do i = 1, 4
    r = (/ real(i), real(-i), real(i * i) /)
    vs(i) = r
  end do
  print '(a,i0)', 'defined assignments ', counter
  ws = vs + vs(4:1:-1)
  print '(a,12f5.1)', 'ws ', ws
  print '(a,4f8.3)', 'norms ', norm(ws)
  ws = scaled(vs, 0.5)
  print '(a,4f6.2)', 'scaled x ', ws%x
  ws = scaled(vs)
  print '(a,4f6.2)', 'unscaled z ', ws%z
  call apply_all(ws, cube)
  print '(a,4f8.1)', 'cubed y ', ws%y
  st%n = 42
  st%total = -5.0
  st%hist = 0.0
  call reset(st)
  print '(a,i3,f8.2,3f5.1)', 'reset ', st%n, st%total, st%hist
  st%hist = 9.0
  call reset(st, (/ 1.0, 2.0, 4.0 /))
  print '(a,i3,f8.2,3f5.1)', 'reset with ', st%n, st%total, st%hist
  ws = vec(0.0, 0.0, 0.0)
  print '(a,3f5.1)', 'default ', ws(2)
end program vector_ops
