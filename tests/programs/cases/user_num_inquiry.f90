program user_num_inquiry
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  integer, parameter :: qp = selected_real_kind(30)
  real(sp) :: a4, v4(3)
  real(dp) :: a8, v8(3)
  real(qp) :: a16, v16(3)
  integer :: i
  print '(a, 3i6)', 'kinds     ', sp, dp, qp
  print '(a, 3i6)', 'precision ', precision(a4), precision(a8), precision(a16)
  print '(a, 3i6)', 'range     ', range(a4), range(a8), range(a16)
  print '(a, 3i6)', 'digits    ', digits(a4), digits(a8), digits(a16)
  print '(a, 3i6)', 'radix     ', radix(a4), radix(a8), radix(a16)
  print '(a, 3i7)', 'maxexp    ', maxexponent(a4), maxexponent(a8), maxexponent(a16)
  print '(a, 3i7)', 'minexp    ', minexponent(a4), minexponent(a8), minexponent(a16)
  print '(a, es16.8)', 'eps4  ', epsilon(a4)
  print '(a, es25.16e3)', 'eps8  ', epsilon(a8)
  print '(a, es44.34e4)', 'eps16 ', epsilon(a16)
  print '(a, es16.8)', 'huge4 ', huge(a4)
  print '(a, es25.16e3)', 'huge8 ', huge(a8)
  print '(a, es44.34e4)', 'huge16', huge(a16)
  print '(a, es16.8)', 'tiny4 ', tiny(a4)
  print '(a, es25.16e3)', 'tiny8 ', tiny(a8)
  print '(a, es44.34e4)', 'tiny16', tiny(a16)
  v4 = (/ 1.0_sp, 3.5_sp, -1000.25_sp /)
  v8 = (/ 1.0_dp, 3.5_dp, -1000.25_dp /)
  v16 = (/ 1.0_qp, 3.5_qp, -1000.25_qp /)
  do i = 1, 3
    a4 = v4(i); a8 = v8(i); a16 = v16(i)
    print '(a, f10.3)', 'x = ', a8
    print '(2x, a, 3i7)', 'exponent ', exponent(a4), exponent(a8), exponent(a16)
    print '(2x, a, f12.8, f20.16, f40.34)', 'fraction ', fraction(a4), fraction(a8), fraction(a16)
    print '(2x, a, es16.8, es25.16, es44.34)', 'spacing  ', spacing(a4), spacing(a8), spacing(a16)
    print '(2x, a, es16.8, es25.16, es44.34)', 'rrspacing', rrspacing(a4), rrspacing(a8), rrspacing(a16)
    print '(2x, a, es16.8, es25.16, es44.34)', 'nearest+ ', nearest(a4, 1.0), nearest(a8, 1.0), nearest(a16, 1.0)
    print '(2x, a, es16.8, es25.16, es44.34)', 'nearest- ', nearest(a4, -1.0), nearest(a8, -1.0), nearest(a16, -1.0)
    print '(2x, a, f12.4, f20.4, f30.4)', 'set_exp 3', set_exponent(a4, 3), set_exponent(a8, 3), set_exponent(a16, 3)
    print '(2x, a, f12.4, f20.4, f30.4)', 'scale 5  ', scale(a4, 5), scale(a8, 5), scale(a16, 5)
    print '(2x, a, es16.8, es25.16, es44.34)', 'scale -40', scale(a4, -40), scale(a8, -40), scale(a16, -40)
  end do
  ! limits
  print '(a, es25.16e3)', 'sp8 tiny ', spacing(tiny(a8))
  print '(a, es44.34e4)', 'nr16 one ', nearest(1.0_qp, -1.0_qp) - 1.0_qp
  print '(a, i8, i8)', 'exp huge ', exponent(huge(a8)), exponent(huge(a16))
  print '(a, i8, i8)', 'exp tiny ', exponent(tiny(a8)), exponent(tiny(a16))
  print '(a, 3i6)', 'exp 0    ', exponent(0.0_sp), exponent(0.0_dp), exponent(0.0_qp)
  print '(a, 3f6.2)', 'frac 0   ', fraction(0.0_sp), fraction(0.0_dp), fraction(0.0_qp)
  print '(a, es16.8)', 'sp4 one  ', spacing(1.0_sp)
  print '(a, es25.16)', 'rr8 pi   ', rrspacing(3.14159265358979_dp)
  v8 = nearest(v8, -2.0_qp)
  print '(a, 3es25.16)', 'nr8 arr  ', v8
  v16 = nearest(v16, 1.0_sp)
  print '(a, 3es44.34)', 'nr16 arr ', v16
  print '(a, es25.16)', 'nr8 con  ', nearest(2.0_dp, -1.0_sp)
end program
