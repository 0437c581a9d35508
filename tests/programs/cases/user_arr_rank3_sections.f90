program red3
  implicit none
  integer :: c(4,3,5), i, j, k
  real :: d(5,4)
  complex :: z(3,4)
  integer :: iv(3), m2(3,5)
  do k = 1, 5
    do j = 1, 3
      do i = 1, 4
        c(i,j,k) = mod(i*13 + j*7 + k*5, 17) - 8
      end do
    end do
  end do
  do j = 1, 4
    do i = 1, 5
      d(i,j) = real(mod(i*3 + j*5, 7)) - 2.5
    end do
  end do
  do j = 1, 4
    do i = 1, 3
      z(i,j) = cmplx(real(i - j), real(i * j) * 0.25)
    end do
  end do
  print '(5I4)', maxloc(c, dim=1)
  print '(5I4)', minloc(c, dim=2)
  print '(4I4)', maxloc(c, dim=3)
  print '(5I4)', maxloc(c, dim=1, mask=c < 0)
  print '(4I4)', minloc(d, dim=1)
  print '(5I4)', maxloc(d, dim=2)
  print '(5I4)', maxloc(d(1:5:2, :), dim=2, mask=d(1:5:2, :) < 1.0)
  print '(3I4)', maxloc(c(1:4:3, :, 2:5:2))
  print '(3I4)', minloc(c(:, 3:1:-1, :), mask=c(:, 3:1:-1, :) > 0)
  print '(5I5)', sum(c(2:4:2, :, 1:5:2), dim=2)
  print '(5I5)', sum(c(:, 2, :), dim=1, mask=c(:, 2, :) > -3)
  print '(6I8)', product(c(1:2, :, 1:3:2) + 9, dim=3)
  print '(3I4)', count(c(:, :, 2:4) >= 0, dim=1)
  print '(4L2)', any(c(:, :, 5:1:-2) == 8, dim=2)
  print '(3L2)', all(c(1:4:2, :, :) < 9, dim=3)
  print '(5I4)', maxval(maxval(c, dim=1), dim=1)
  print '(4I4)', minval(c, dim=3, mask=c > 100)
  print '(2F9.3)', sum(z, dim=1)
  print '(2F9.3)', sum(z, dim=2, mask=real(z) < 0.0)
  print '(2F9.3)', product(z(:, 2:4), dim=2)
  print '(2F9.3)', sum(z(1:3:2, 1:4:3))
  print '(4F8.2)', transpose(d(2:4, 1:4:3))
  print '(5F8.2)', matmul(d, (/ 1.0, 0.0, -1.0, 0.5 /))
  print '(4F8.2)', matmul((/ 1.0, 2.0, 3.0, 4.0, 5.0 /), d)
  print '(3F8.2)', matmul(d(1:3, 2:3), transpose(d(1:3, 1:2)))
  iv = (/ 2, -1, 0 /)
  m2 = cshift(c(1, :, :), iv, dim=2)
  print '(5I4)', transpose(m2)
  m2 = eoshift(c(2, :, :), (/ 1, 2, -3 /), boundary=(/ 100, 200, 300 /), dim=2)
  print '(5I4)', transpose(m2)
  print '(5I4)', cshift(c(:, 1, :), 2, dim=1)
  print '(4I4)', eoshift(c(:, :, 1), -1, dim=2)
  print '(12I4)', spread(c(1:3, 1, 1), 2, 2), spread(iv, 1, 2)
  print '(3I4)', shape(spread(c(:, :, 1), 3, 2)), size(spread(c, 4, 2))
  print '(12I4)', sum(spread(c(:, :, 1), 3, 2), dim=3)
  print '(6I4)', reshape(c(:, 1, 1:3), (/ 2, 6 /), order=(/ 2, 1 /))
  print '(3I4)', reshape(iv, (/ 2, 2, 2 /), pad=(/ 7, 8 /), order=(/ 3, 1, 2 /))
  print '(6F7.2)', merge(d(1:3, :), -d(1:3, :), d(1:3, :) > 0.0)
  print '(4I4)', ubound(c(:, 3:1:-1, 2:5:2)), lbound(spread(iv, 1, 3))
end program red3
