! Model inquiries (EXPONENT, FRACTION, NEAREST, SPACING ...), TRANSFER
! between types, bit intrinsics and character intrinsics.
program numinq
  implicit none
  real :: x, v(4)
  double precision :: d
  integer :: i, bits, ia(2)
  character(len=8) :: date
  character(len=4) :: c4
  integer :: vals(8)
  x = 10.5
  d = -0.3d0
  print '(i4,f12.8,f12.8)', exponent(x), fraction(x), scale(x, -3)
  print '(es16.8)', nearest(x, 1.0) - x, spacing(x), rrspacing(x)
  print '(f12.6)', set_exponent(x, 1)
  print '(i4,es24.16)', exponent(d), fraction(d)
  print '(es24.16)', nearest(d, -1d0), spacing(1d0)
  print '(i0)', maxexponent(x), minexponent(x), radix(x)
  bits = transfer(1.0, 0)
  print '(z8.8)', bits
  c4 = transfer(1684234849, c4)
  print '(a)', c4
  ia = transfer(3.0d0, ia)
  print '(2z9.8)', ia
  v = transfer((/ 1, 2, 3, 4 /), v)
  print '(4i12)', transfer(v, (/ 0 /))
  call mvbits(255, 0, 4, bits, 8)
  print '(z8.8)', bits
  print '(b16.16)', ibits(61680, 4, 8)
  print '(i0,1x,i0)', ishftc(1, -1, 8), not(0)
  print '(i0,1x,i0,1x,i0)', ceiling(-2.5), floor(-2.5), nint(-2.5)
  print '(f6.1,f6.1,f6.1)', aint(-2.7), anint(-2.5), anint(2.5)
  print '(i0,1x,i0)', int(-2.7), int(2.7d0)
  print '(f8.3,1x,f8.3)', sign(3.0, -0.0), dim(3.0, 5.0)
  print '(f8.3,1x,f8.3,1x,f8.3)', modulo(-7.5, 2.0), mod(-7.5, 2.0), dprod(1.5, 2.0)
  call date_and_time(date=date, values=vals)
  print '(l1,l1)', len_trim(date) == 8, vals(1) > 2000
  print '(a)', achar(iachar('a') + 25) // char(65)
  print '(i0,1x,i0)', index('hello world', 'o', back=.true.), scan('hello', 'lo')
  print '(i0,1x,i0)', verify('aabbc', 'ab'), verify('aab', 'ab')
  print '(a,a,a)', '[', adjustr('ab  '), ']'
  print '(a)', repeat('-=', 5)
  print '(l1,l1,l1)', lle('abc', 'abd'), llt('b', 'a'), lgt('b ', 'b')
end program numinq
