! Numeric model intrinsics of REAL(4) and REAL(8) at 0, denormals, TINY and
! HUGE, folded from constants and computed from values read at run time.
program model_table
  implicit none
  real(4) :: x4(10), y4
  real(8) :: x8(10), y8
  integer :: i, n
  character(len=200) :: buf
  real(4), parameter :: c4(10) = (/ 1.0, -1.0, 0.5, 3.0e-39, 1.17549435e-38, 3.4028235e38, &
       -2.5e-40, 1.5e-45, 123.456, -0.75 /)
  real(8), parameter :: c8(10) = (/ 1.0d0, -1.0d0, 0.5d0, 3.0d-310, 2.2250738585072014d-308, &
       1.7976931348623157d308, -2.5d-320, 5.0d-324, 123.456d0, -0.75d0 /)
  buf = '1.0 -1.0 0.5 3.0e-39 1.17549435e-38 3.4028235e38 -2.5e-40 1.5e-45 123.456 -0.75 0'
  read (buf, *) x4, n
  buf = '1.0 -1.0 0.5 3.0d-310 2.2250738585072014d-308 1.7976931348623157d308 -2.5d-320 5.0d-324 123.456 -0.75'
  read (buf, *) x8
  print '(a)', 'exponent'
  print '(10i6)', exponent(c4(1)), exponent(c4(2)), exponent(c4(3)), exponent(c4(4)), exponent(c4(5)), &
       exponent(c4(6)), exponent(c4(7)), exponent(c4(8)), exponent(c4(9)), exponent(0.0)
  print '(10i6)', (exponent(x4(i)), i = 1, 9), exponent(x4(1) * n)
  print '(10i6)', exponent(c8(1)), exponent(c8(2)), exponent(c8(3)), exponent(c8(4)), exponent(c8(5)), &
       exponent(c8(6)), exponent(c8(7)), exponent(c8(8)), exponent(c8(9)), exponent(0.0d0)
  print '(10i6)', (exponent(x8(i)), i = 1, 9), exponent(x8(1) * n)
  print '(a)', 'fraction'
  print '(5es16.8)', fraction(c4(1)), fraction(c4(4)), fraction(c4(7)), fraction(c4(8)), fraction(c4(9))
  print '(5es16.8)', fraction(x4(1)), fraction(x4(4)), fraction(x4(7)), fraction(x4(8)), fraction(x4(9))
  print '(5es16.8)', fraction(0.0), fraction(x4(1)*n), fraction(c4(6)), fraction(x4(6))
  print '(4es25.16)', fraction(c8(4)), fraction(c8(7)), fraction(c8(8)), fraction(c8(6))
  print '(4es25.16)', fraction(x8(4)), fraction(x8(7)), fraction(x8(8)), fraction(x8(6))
  print '(4es25.16)', fraction(0.0d0), fraction(x8(1)*n)
  print '(a)', 'nearest'
  print '(4es16.8)', nearest(0.0, 1.0), nearest(0.0, -1.0), nearest(-0.0, 1.0), nearest(1.0, -1.0)
  y4 = x4(1) * n
  print '(4es16.8)', nearest(y4, x4(1)), nearest(y4, x4(2)), nearest(-y4, x4(1)), nearest(x4(1), x4(2))
  print '(4es16.8)', nearest(c4(5), -1.0), nearest(x4(5), x4(2)), nearest(c4(6), -1.0), nearest(x4(6), x4(2))
  print '(4es16.8)', nearest(c4(8), -1.0), nearest(x4(8), x4(2)), nearest(c4(8), 1.0), nearest(x4(8), x4(1))
  print '(4es25.16)', nearest(0.0d0, 1.0d0), nearest(0.0d0, -1.0d0), nearest(1.0d0, -1.0d0), nearest(1.0d0, 1.0d0)
  y8 = x8(1) * n
  print '(4es25.16)', nearest(y8, x8(1)), nearest(y8, x8(2)), nearest(x8(1), x8(2)), nearest(x8(1), x8(1))
  print '(4es25.16)', nearest(c8(5), -1.0d0), nearest(x8(5), x8(2)), nearest(c8(8), -1.0d0), nearest(x8(8), x8(2))
  print '(a)', 'huge tiny'
  print '(4es16.8)', huge(1.0), tiny(1.0), huge(y4), tiny(y4)
  print '(4es25.16)', huge(1.0d0), tiny(1.0d0), huge(y8), tiny(y8)
  print '(4i22)', huge(1_1), huge(1_2), huge(1), huge(1_8)
  print '(a)', 'spacing rrspacing'
  print '(5es16.8)', spacing(1.0), spacing(0.0), spacing(c4(4)), spacing(c4(6)), spacing(-3.0)
  print '(5es16.8)', spacing(x4(1)), spacing(y4), spacing(x4(4)), spacing(x4(6)), spacing(-3.0*x4(1))
  print '(5es16.8)', rrspacing(1.0), rrspacing(0.0), rrspacing(c4(4)), rrspacing(c4(6)), rrspacing(c4(9))
  print '(5es16.8)', rrspacing(x4(1)), rrspacing(y4), rrspacing(x4(4)), rrspacing(x4(6)), rrspacing(x4(9))
  print '(5es25.16)', spacing(1.0d0), spacing(0.0d0), spacing(c8(4)), spacing(c8(6)), spacing(c8(8))
  print '(5es25.16)', spacing(x8(1)), spacing(y8), spacing(x8(4)), spacing(x8(6)), spacing(x8(8))
  print '(5es25.16)', rrspacing(1.0d0), rrspacing(0.0d0), rrspacing(c8(4)), rrspacing(c8(6)), rrspacing(c8(9))
  print '(5es25.16)', rrspacing(x8(1)), rrspacing(y8), rrspacing(x8(4)), rrspacing(x8(6)), rrspacing(x8(9))
  print '(a)', 'scale set_exponent'
  print '(5es16.8)', scale(1.0, -149), scale(1.0, -148), scale(1.5, 127), scale(c4(4), 10), scale(0.0, 5)
  print '(5es16.8)', scale(x4(1), -149+n), scale(x4(1), -148), scale(1.5*x4(1), 127), scale(x4(4), 10), scale(y4, 5)
  print '(5es16.8)', set_exponent(1.0, 3), set_exponent(c4(4), 1), set_exponent(0.0, 4), &
       set_exponent(-0.75, -125), set_exponent(c4(9), -120)
  print '(5es16.8)', set_exponent(x4(1), 3), set_exponent(x4(4), 1), set_exponent(y4, 4), &
       set_exponent(x4(10), -125+n), set_exponent(x4(9), -120)
  print '(5es25.16)', scale(1.0d0, -1074), scale(1.0d0, -1073), scale(c8(4), 100), set_exponent(c8(7), 0), &
       set_exponent(c8(9), -1020)
  print '(5es25.16)', scale(x8(1), -1074), scale(x8(1), -1073+n), scale(x8(4), 100), set_exponent(x8(7), 0), &
       set_exponent(x8(9), -1020+n)
  print '(a)', 'inquiry'
  print '(7i6)', digits(1.0), radix(1.0), range(1.0), precision(1.0), maxexponent(1.0), minexponent(1.0), digits(1)
  print '(7i6)', digits(y4), radix(y4), range(y4), precision(y4), maxexponent(y4), minexponent(y4), digits(n)
  print '(7i6)', digits(1.0d0), radix(1.0d0), range(1.0d0), precision(1.0d0), maxexponent(1.0d0), minexponent(y8), &
       digits(1_8)
  print '(8i6)', digits(1_1), digits(1_2), range(1_1), range(1_2), range(1), range(1_8), radix(1), radix(1_8)
  print '(3i6, l2)', precision((1.0,1.0)), range((1.0d0, 1.0d0)), digits(1.0_4), epsilon(1.0) > 0
end program
