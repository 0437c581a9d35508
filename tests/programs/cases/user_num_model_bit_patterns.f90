! REAL(4) and REAL(8) model intrinsics (FRACTION, EXPONENT, SPACING,
! RRSPACING, NEAREST, SET_EXPONENT, SCALE, AINT, ANINT) of values made from
! generated bit patterns, subnormal ones among them, printed bit for bit.
program user_num_model_bit_patterns
  implicit none
  integer :: i, bits, n, e, ex
  integer(8) :: b8, s8
  real :: x, y(8)
  real(8) :: d, z(8)
  integer :: seed
  seed = 12345
  n = 0
  do i = 1, 200
    seed = ieor(seed, ishft(seed, 13)); seed = ieor(seed, ishft(seed, -17)); seed = ieor(seed, ishft(seed, 5))
    bits = seed
    if (iand(ishft(bits, -23), 255) == 255) cycle
    if (mod(i, 5) == 0) bits = iand(bits, -2139095041)
    if (mod(i, 7) == 0) bits = ior(iand(bits, -2139095041), ishft(mod(i, 3) + 252, 23))
    x = transfer(bits, x)
    if (x == 0) cycle
    e = mod(i, 300) - 150
    ex = mod(i, 40) - 20
    y(1) = fraction(x); y(2) = spacing(x); y(3) = rrspacing(x); y(4) = nearest(x, 1.0)
    y(5) = nearest(x, -1.0); y(6) = set_exponent(x, ex); y(7) = scale(x, e); y(8) = aint(x)
    if (abs(y(4)) > huge(x)) y(4) = 0
    if (abs(y(5)) > huge(x)) y(5) = 0
    if (abs(y(7)) > huge(x)) y(7) = 0
    write(*,'(z8.8,i5,8(1x,z8.8))') bits, exponent(x), transfer(y, (/ 0 /))
  end do
  s8 = 987654321_8
  do i = 1, 150
    s8 = ieor(s8, ishft(s8, 13)); s8 = ieor(s8, ishft(s8, -7)); s8 = ieor(s8, ishft(s8, 17))
    b8 = s8
    if (iand(ishft(b8, -52), 2047_8) == 2047_8) cycle
    if (mod(i, 5) == 0) b8 = iand(b8, not(ishft(2047_8, 52)))
    d = transfer(b8, d)
    if (d == 0) cycle
    e = mod(i, 2200) - 1100
    ex = mod(i, 40) - 20
    z(1) = fraction(d); z(2) = spacing(d); z(3) = rrspacing(d); z(4) = nearest(d, 1d0)
    z(5) = nearest(d, -1d0); z(6) = set_exponent(d, ex); z(7) = scale(d, e); z(8) = anint(d)
    if (abs(z(4)) > huge(d)) z(4) = 0
    if (abs(z(5)) > huge(d)) z(5) = 0
    if (abs(z(7)) > huge(d)) z(7) = 0
    write(*,'(z16.16,i6,8(1x,z16.16))') b8, exponent(d), transfer(z, (/ 0_8 /))
  end do
end program user_num_model_bit_patterns
