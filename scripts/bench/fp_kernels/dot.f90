! Dot product of two arrays, summed many times.
program dot
  implicit none
  integer, parameter :: wp = WP, n = 4000
  real(wp) :: a(n), b(n), s
  integer :: i, k
  do i = 1, n
    a(i) = real(i, wp) / n
    b(i) = 1 - a(i)
  end do
  s = 0
  do k = 1, 2000
    s = s + dotp(a, b, n) / k
  end do
  print '(es14.6)', s
contains
  real(wp) function dotp(x, y, m)
    integer, intent(in) :: m
    real(wp), intent(in) :: x(m), y(m)
    integer :: j
    dotp = 0
    do j = 1, m
      dotp = dotp + x(j) * y(j)
    end do
  end function dotp
end program dot
