module approx_m
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  interface operator(.approx.)
    module procedure approx_s, approx_d
  end interface
  interface ulps
    module procedure ulps_d
  end interface
contains
  elemental logical function approx_s(a, b)
    real(sp), intent(in) :: a, b
    approx_s = abs(a - b) <= 1.0e-5_sp*max(abs(a), abs(b), 1.0_sp)
  end function approx_s
  elemental logical function approx_d(a, b)
    real(dp), intent(in) :: a, b
    approx_d = abs(a - b) <= 1.0e-12_dp*max(abs(a), abs(b), 1.0_dp)
  end function approx_d
  elemental integer(8) function ulps_d(a, b)
    real(dp), intent(in) :: a, b
    ulps_d = abs(transfer(a, 1_8) - transfer(b, 1_8))
  end function ulps_d
end module approx_m

program bit_level
  use approx_m
  implicit none
  real(dp) :: x, y, v(4)
  real(sp) :: s
  integer(8) :: bits
  integer :: ib(2), i
  character(len=8) :: raw
  real(dp), pointer :: p1, p2
  real(dp), target :: tgt
  x = 1.0_dp
  bits = transfer(x, bits)
  write (*, '(a, z16.16)') 'bits of 1d0:', bits
  write (*, '(a, z8.8)') 'bits of 1.0:', transfer(1.0_sp, 1)
  write (*, '(a, es24.16)') 'from bits:', transfer(4614256656552045848_8, x)
  ib = transfer(-2.5_dp, ib)
  write (*, '(a, 2z9.8)') 'as two words:', ib
  raw = transfer(x, raw)
  write (*, '(a, 8i4)') 'bytes:', (ichar(raw(i:i)), i = 1, 8)
  y = nearest(x, 1.0_dp)
  write (*, '(a, i4, i4)') 'ulps:', int(ulps(x, y)), int(ulps(x, nearest(nearest(x, -1.0_dp), -1.0_dp)))
  v = (/ 1.0_dp, 1.0_dp + 1.0e-13_dp, 1.0_dp + 1.0e-10_dp, -1.0_dp /)
  write (*, '(a, 4l2)') 'approx d:', v .approx. 1.0_dp
  s = 3.0_sp
  write (*, '(a, 2l2)') 'approx s:', s .approx. 3.00001_sp, s .approx. 3.001_sp
  write (*, '(a, 4i6)') 'model d:', radix(x), digits(x), minexponent(x), maxexponent(x)
  write (*, '(a, 4i6)') 'model s:', radix(s), digits(s), minexponent(s), maxexponent(s)
  write (*, '(a, i3, i12)') 'int model:', digits(1), huge(1)
  tgt = 4.0_dp
  p1 => tgt
  p2 => p1
  write (*, '(a, 3l2)') 'assoc:', associated(p1, p2), associated(p2, tgt), associated(p1)
  nullify (p1, p2)
  write (*, '(a, 2l2)') 'nullified:', associated(p1), associated(p2)
  write (*, '(a, 8l1)') 'btest:', (btest(bits, 55 + i), i = 0, 7)
  write (*, '(a, i20)') 'ibclr:', ibclr(bits, 62)
  write (*, '(a, es12.4)') 'mvbits tiny:', transfer(ibclr(bits, 62), x)
end program bit_level
