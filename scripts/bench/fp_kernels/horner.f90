! A polynomial of degree 8 by Horner's rule at many points.
program horner
  implicit none
  integer, parameter :: wp = WP, n = 4000
  real(wp) :: c(0:8), x, p, s
  integer :: i, j, k
  do j = 0, 8
    c(j) = 1.0_wp / (j + 1)
  end do
  s = 0
  do k = 1, 500
    do i = 1, n
      x = real(i, wp) / n
      p = c(8)
      do j = 7, 0, -1
        p = p * x + c(j)
      end do
      s = s + p
    end do
  end do
  print '(es14.6)', s / (500 * n)
end program horner
