! The sign of an exact zero remainder: MODULO's takes P's sign, MOD's
! takes A's, for REAL(4), REAL(8) and REAL(16); variables, literal and
! named-constant arguments, and whole arrays. Z editing shows the sign bit.
program remainder_zero_signs
  implicit none
  real, parameter :: ca = -6.0, cp = 3.0
  real(8), parameter :: da = 6d0, dp = -3d0
  real :: a4(6), p4(6), r4(6)
  real(8) :: a8(6), p8(6)
  real(16) :: a16(6), p16(6)
  integer :: i
  a4 = (/ -4.0, 4.0, -4.0, 4.0, -0.0, 0.0 /)
  p4 = (/ 2.0, -2.0, -2.0, 2.0, 2.0, -2.0 /)
  a8 = a4
  p8 = p4
  a16 = a4
  p16 = p4
  do i = 1, 6
    print '(2f5.1,4(1x,z8.8))', a4(i), p4(i), modulo(a4(i), p4(i)), mod(a4(i), p4(i)), &
        modulo(a4(i) * 1.0e9, p4(i)), mod(a4(i) * 1.0e9, p4(i))
    print '(10x,2(1x,z16.16))', modulo(a8(i), p8(i)), mod(a8(i), p8(i))
    print '(10x,2(1x,z32.32))', modulo(a16(i), p16(i)), mod(a16(i), p16(i))
  end do
  r4 = modulo(a4, p4)
  print '(6(1x,z8.8))', r4
  print '(4(1x,z8.8))', modulo(-6.0, 3.0), modulo(6.0, -3.0), mod(-6.0, 3.0), mod(6.0, -3.0)
  print '(2(1x,z8.8),2(1x,z16.16))', modulo(ca, cp), modulo(-ca, -cp), modulo(da, dp), modulo(-da, -dp)
  print '(2(1x,z16.16))', modulo(-1d300, 3d0), modulo(1d300, -3d0)
  print '(2(1x,z32.32))', modulo(-4.0_16, 2.0_16), modulo(4.0_16, -2.0_16)
end program remainder_zero_signs
