program operator_interface_bounds
  use vec_ops
  implicit none
  type(vec) :: a
  a = vec((/ 9., 8., 7., 6. /), 3)
  print '(5f5.1)', a .head. 2
  print '(5f5.1)', a .head. 5
  print '(5f5.1)', .twice. a
  print '(i0)', size(.twice. vec((/ 1., 2., 3., 4. /), 1))
end program operator_interface_bounds
