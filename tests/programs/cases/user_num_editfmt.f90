program user_num_editfmt
  implicit none
  integer, parameter :: dp = kind(1.0d0), qp = selected_real_kind(30)
  real(dp) :: v(7)
  real(qp) :: w
  real :: s
  integer :: i
  character(40) :: fm
  v = (/ 1234.5678_dp, -0.00123456789_dp, 9.99995_dp, 1.0e-5_dp, &
         -7.25e12_dp, 0.5_dp, 314159.265358979_dp /)
  do i = 1, size(v)
    write (*, '(i2, 1x, e15.6, 1x, e12.4e3, 1x, es14.5, 1x, en16.5)') i, v(i), v(i), v(i), v(i)
    write (*, '(3x, g15.6, 1x, g12.4, 1x, f16.5, 1x, d15.6)') v(i), v(i), v(i), v(i)
    write (*, '(3x, 1pe15.6, 1x, 2pe15.6, 1x, -1pe15.6, 1x, 1pg15.6)') v(i), v(i), v(i), v(i)
    write (*, '(3x, 1pf16.4, 1x, -2pf16.6, 1x, 0pf12.3, 1x, 3pd16.6)') v(i), v(i), v(i), v(i)
  end do
  ! G choosing F or E around the decades
  do i = -3, 8
    write (*, '(i3, 2x, g12.5, 2x, g14.7e2, 2x, 1pg12.4)') i, 10.0_dp**i * 1.23456_dp, &
      10.0_dp**i * 9.999996_dp, 10.0_dp**i * 5.5_dp
  end do
  ! EN engineering notation across exponents
  do i = -7, 7, 2
    write (*, '(en14.3, 1x, en12.2e3, 1x, es12.3e1)') 3.7_dp * 10.0_dp**i, &
      -1.5_dp * 10.0_dp**i, 6.02_dp * 10.0_dp**i
  end do
  ! widths too small: asterisks
  fm = '(f5.2, 1x, e8.3, 1x, es7.2, 1x, i2)'
  write (*, fm) 123.456_dp, 1.5e100_dp, -2.5_dp, 123
  ! E with no exponent letter for 3-digit exponents, and Ew.dEe
  write (*, '(e14.5, 1x, e14.5e4, 1x, d14.5)') 1.0e150_dp, 1.0e-150_dp, 2.5e-200_dp
  ! REAL(16) edit descriptors
  w = 1.0_qp / 7.0_qp
  write (*, '(f40.35)') w
  write (*, '(e45.36e4)') w * 1.0e1000_qp
  write (*, '(es45.36)') -w
  write (*, '(en45.33)') w * 1.0e5_qp
  write (*, '(g45.35)') w
  write (*, '(1pe45.35)') w
  ! scale factor carry-over and reset in one record
  s = 0.15625
  write (*, '(f9.5, 2pf10.3, f10.3, 0pf9.5, -1pe12.4, e12.4)') s, s, s, s, s, s
  write (*, '(sp, f9.3, es11.3, ss, f9.3, 1x, s, es11.3)') 2.5_dp, 2.5_dp, 2.5_dp, 2.5_dp
  ! Iw.m, Bw.m, Ow, Zw
  write (*, '(i8.5, 1x, i8.0, 1x, b12.10, 1x, o8, 1x, z8.6)') 42, 0, 37, 511, 48879
  write (*, '(f0.4, 1x, i0)') 3.25_dp, -17
end program
