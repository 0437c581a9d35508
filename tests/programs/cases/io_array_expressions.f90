program e
  implicit none
  real :: v(4), m(2,3)
  integer :: iv(5), i
  complex :: z(2)
  character(len=40) :: buf
  v = (/ 1., 4., 9., 16.0 /)
  m = reshape((/ 1., 2., 3., 4., 5., 6.0 /), (/ 2, 3 /))
  iv = (/ (i, i = 1, 5) /)
  z = (/ (1., 2.), (3., -1.) /)
  print '(4f6.1)', 2 * v
  print '(4f6.1)', v(4:1:-1) - v
  print '(6f5.1)', m + 1
  print '(3f5.1)', m(2, :) * m(1, :)
  print '(4l2)', v > 5
  print '(5i3)', iv * iv - 1
  print '(4f6.1)', sqrt(v)
  print '(4f6.2)', z * 2
  print '(2i4)', iv(2:3) + 100, -iv(4)
  write(buf, '(4f5.1)') v / 2
  print '(a)', trim(buf)
  print '(3f5.1)', abs(m(1, :) - 4)
end program
