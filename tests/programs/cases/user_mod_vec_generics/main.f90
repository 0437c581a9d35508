program um_vec_main
  use um_kinds, only: dp, sp, calls => ncalls
  use um_vecs
  use um_stats, only: mean, centroid, spread => spread_of
  implicit none
  type(vec3) :: a, b, c, pts(4)
  real(dp) :: arr(3), m2(3,2)
  real(sp) :: r4(5)
  integer :: i
  a = (/ 1.0_dp, 2.0_dp, 3.0_dp /)
  b = vec3(4, -5, 6)
  c = a + b
  print '(a)', trim(vstr(c))
  print '(a)', trim(vstr(a - b))
  print '(a)', trim(vstr(-a))
  print '(a)', trim(vstr(2.0_dp * a))
  print '(a)', trim(vstr(a * 0.5_dp))
  print '(a)', trim(vstr(3 * b))
  print '(a,f10.4)', 'dot   ', a .dot. b
  print '(a)', trim(vstr(a .cross. b))
  print '(a,l2,l2)', 'eq', a == a, a == b
  arr = c
  print '(3f8.2)', arr
  print '(a,f10.5)', 'norm v ', norm(a)
  print '(a,f10.5)', 'norm a ', norm(arr)
  m2 = reshape((/ 1d0, 2d0, 3d0, 4d0, 5d0, 6d0 /), (/ 3, 2 /))
  print '(a,f10.5)', 'norm m ', norm(m2)
  print '(a,i3)', 'calls', calls
  do i = 1, 4
     pts(i) = vec3(i, i*i, -i)
  end do
  pts(2:3) = pts(2:3) + pts(1:2)
  print '(a)', (trim(vstr(pts(i))), i = 1, 4)
  print '(a)', trim(vstr(centroid(pts)))
  print '(a,f10.5)', 'spread', spread(pts)
  r4 = (/ 1.5, 2.5, 3.5, 4.5, 5.5 /)
  print '(a,f8.3)', 'mean r4', mean(r4)
  print '(a,f8.3)', 'mean r8', mean(arr)
  print '(a,f8.3)', 'mean i ', mean((/ 1, 2, 3, 4 /))
  print '(a,2f8.3)', 'mean 2d', mean(m2)
  print '(a,i3)', 'calls', calls
end program um_vec_main
