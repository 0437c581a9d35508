! A REAL(16) power of a negative base that leaves the range part way
! through the squaring is a zero or an infinity with the sign of the
! exponent's parity.
program real16_power_beyond_range_sign
  implicit none
  real(16) :: x, y
  integer :: n(6), k
  n = (/ 3, 4, 5, 7, -3, -4 /)
  x = -2.0_16**(-16001)
  y = -1.0e-4940_16
  call opaque(x, y, n)
  do k = 1, 6
    print '(i3,2(1x,es10.2))', n(k), x**n(k), y**n(k)
  end do
end program
subroutine opaque(x, y, n)
  real(16) :: x, y
  integer :: n(6)
end subroutine
