program numeric_inquiry
  implicit none
  integer, parameter :: dp = kind(1.0d0), i1 = selected_int_kind(2), i2 = selected_int_kind(4), &
       i8 = selected_int_kind(18)
  real(dp) :: x, vals(7)
  real :: r
  integer :: i, k
  integer(i1) :: b1
  integer(i2) :: b2
  integer(i8) :: big, f
  complex(dp) :: z

  vals = (/ -2.5_dp, -1.5_dp, -3.5_dp, 0.5_dp, 1.5_dp, 2.5_dp, 3.75_dp /)
  write (*, '(a, 7i4)') 'nint    ', nint(vals)
  write (*, '(a, 7i4)') 'floor   ', floor(vals)
  write (*, '(a, 7i4)') 'ceiling ', ceiling(vals)
  write (*, '(a, 7f6.2)') 'aint    ', aint(vals)
  write (*, '(a, 7f6.2)') 'anint   ', anint(vals)
  write (*, '(a, 7f6.2)') 'modulo  ', modulo(vals, 2.0_dp)
  write (*, '(a, 7f6.2)') 'mod     ', mod(vals, 2.0_dp)
  write (*, '(a, 7f6.2)') 'sign    ', sign(1.25_dp, vals)
  write (*, '(a, 7f6.2)') 'dim     ', dim(vals, 0.5_dp)
  write (*, '(a, 6i4)') 'int mod ', mod(-7, 3), mod(7, -3), modulo(-7, 3), modulo(7, -3), -7 / 2, 7 / (-2)
  write (*, '(a, 7i4)') 'exponent', exponent(vals)
  write (*, '(a, 7f7.4)') 'fraction', fraction(vals)
  write (*, '(a, 3f9.3)') 'scale   ', scale(3.0_dp, 4), scale(3.0_dp, -2), set_exponent(10.0_dp, 1)
  write (*, '(a, l1, l2)') 'nearest ', nearest(1.0_dp, 1.0_dp) > 1.0_dp, nearest(1.0_dp, -1.0_dp) < 1.0_dp
  write (*, '(a, es12.4, es12.4)') 'spacing ', spacing(1.0_dp), spacing(1.0)
  write (*, '(a, es12.4)') 'epsilon ', epsilon(1.0_dp)
  write (*, '(a, es12.4)') 'rrspace ', rrspacing(0.75_dp)
  write (*, '(a, 4i6)') 'digits  ', digits(1.0), digits(1.0_dp), digits(1), digits(1_i8)
  write (*, '(a, 4i6)') 'range   ', range(1.0), range(1.0_dp), range(1_i1), range(1_i2)
  write (*, '(a, 2i6)') 'precis  ', precision(1.0), precision(1.0_dp)
  write (*, '(a, 2i7)') 'exprange', maxexponent(1.0_dp), minexponent(1.0_dp)
  write (*, '(a, 4i5)') 'kinds   ', i1, i2, i8, selected_real_kind(10, 30)
  write (*, '(a, i5)') 'huge i1 ', huge(b1)
  write (*, '(a, i7)') 'huge i2 ', huge(b2)
  write (*, '(a, i21)') 'huge i8 ', huge(big)

  ! integer kinds and conversions
  b1 = 100_i1
  b2 = int(b1, i2) * 300_i2
  write (*, '(a, i5, i8)') 'i1 i2   ', b1, b2
  f = 1
  do i = 1, 20
    f = f * i
  end do
  write (*, '(a, i21)') '20!     ', f
  big = f / 1000000007_i8
  write (*, '(a, i21, i12)') 'div mod ', big, mod(f, 1000000007_i8)
  write (*, '(a, i21)') 'shift   ', ishft(1_i8, 40) + ishft(f, -50)
  write (*, '(a, 5i6)') 'bits    ', iand(12, 10), ior(12, 10), ieor(12, 10), not(0), ibits(181, 2, 4)
  write (*, '(a, 3i6, l2)') 'bits 2  ', ibset(0, 5), ibclr(255, 0), ishftc(1, -1, 4), btest(8, 3)
  write (*, '(a, i12)') 'ishftc  ', ishftc(305419896, 8)
  k = 0
  do i = 0, bit_size(k) - 1
    if (btest(-12345, i)) k = k + 1
  end do
  write (*, '(a, i4, i4)') 'popcnt  ', k, bit_size(b2)

  ! mixed-kind arithmetic
  r = 1.0 / 3.0
  x = r
  write (*, '(a, l1)') 'widened differs ', x /= 1.0_dp / 3.0_dp
  x = 2.0_dp ** 52 + 0.5_dp
  write (*, '(a, f20.1)') '2**52+.5', x
  write (*, '(a, i20)') 'int8 of ', int(2.0_dp ** 52, i8) + 1_i8
  z = (3.0_dp, 4.0_dp)
  write (*, '(a, 2f8.3, f8.3)') 'complex ', sqrt(z), abs(z)
  write (*, '(a, 2f8.3)') 'z**2    ', z**2
  write (*, '(a, 2f8.4)') 'z**-1   ', z**(-1)
  write (*, '(a, 2f8.3)') 'z/conjg ', z / conjg(z)
  write (*, '(a, 2f8.3)') 'exp(i pi/2)', exp((0.0_dp, 1.0_dp) * acos(0.0_dp))
  write (*, '(a, 3f10.6)') 'atan2   ', atan2(1.0_dp, -1.0_dp), atan2(-1.0_dp, -1.0_dp), atan2(0.0_dp, 1.0_dp)
  write (*, '(a, i4, i4)') '2**-1 etc', 2**(-1), (-2)**3
  write (*, '(a, f10.4)') 'real pow', 2.0_dp**0.5_dp
  write (*, '(a, 3f9.4)') 'sinh etc', sinh(1.0_dp), cosh(1.0_dp), tanh(0.5_dp)
  write (*, '(a, 3f9.4)') 'log etc ', log(10.0_dp), log10(2.0_dp), exp(1.0_dp)
end program numeric_inquiry
