! Powers of REAL(4) and REAL(8) bases by integer exponents near the ends of
! the range: subnormal results whose reciprocals overflow, overflow to signed
! infinities, zero to the zeroth power; variable and constant operands.
program power_range_ends
  implicit none
  real(8) :: dx(9), d
  real(4) :: sx(7), s
  integer :: dn(9), sn(7), i, n
  integer(8) :: k
  data dx / 2d0, 2d0, 2d0, 2d0, 2d0, -2d0, 3d0, -3d0, 0.5d0 /
  data dn / -1022, -1024, -1050, -1074, -1075, -1073, -675, -677, 1074 /
  data sx / 2.0, 2.0, 2.0, -2.0, 3.0, -3.0, 0.5 /
  data sn / -126, -128, -149, -147, -93, -94, 149 /
  do i = 1, 9
    d = dx(i)**dn(i)
    write (*, '(f5.1, i6, es25.16e3)') dx(i), dn(i), d
  end do
  do i = 1, 7
    s = sx(i)**sn(i)
    write (*, '(f5.1, i6, es16.7e3)') sx(i), sn(i), s
  end do
  do k = -1074_8, -1072_8
    write (*, '(i6, es25.16e3)') k, 2d0**k
  end do
  n = 1024
  d = 2d0
  s = 2.0
  write (*, '(8l2)') d**n > huge(d), (-d)**(n+1) < -huge(d), (-d)**n > huge(d), &
      (0.5d0)**(-n-1) > huge(d), s**(n/8) > huge(s), (-s)**(n/8+1) < -huge(s), &
      (0.5)**(-n/8) > huge(s), (-s)**(-n-1) == 0
  n = 0
  d = 0
  s = 0
  write (*, '(2f4.1)') d**n, s**n
  write (*, '(3es25.16e3)') 2d0**(-1074), (-3d0)**(-675), 0.5d0**1050
  write (*, '(3es16.7e3)') 2.0**(-149), (-3.0)**(-93), 0.5**130
end program power_range_ends
