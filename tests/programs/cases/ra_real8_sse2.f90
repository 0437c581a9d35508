! REAL(8) sums and products in a loop and in a contained function; the
! values stay on the x87 stack, the integer class takes the counters.
program ra_real8_sse2
  implicit none
  integer :: i
  real(8) :: a(20), s, p, q, w
  do i = 1, 20
    a(i) = 0.5d0 * i
  end do
  s = 0d0
  p = 1d0
  q = 0d0
  w = 2d0
  do i = 1, 20
    s = s + a(i)
    q = q + a(i) * w
    if (i <= 8) p = p * a(i)
    w = w + 0.25d0
  end do
  print '(4F14.4)', s, p, q, w
  print '(F14.4)', total(a, 20)
contains
  real(8) function total(x, n)
    integer, intent(in) :: n
    real(8), intent(in) :: x(n)
    integer :: k
    total = 0d0
    do k = n, 1, -1
      total = total + x(k) * k
    end do
  end function total
end program ra_real8_sse2
