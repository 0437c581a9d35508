! REAL(16) widenings, comparisons, whole numbers and elementary functions.
program real16_intrinsics
  real(16) :: q, r, s
  real :: x
  double precision :: d
  integer :: i
  integer(8) :: j
  x = 1.5
  d = 0.1d0
  i = -7
  j = 9007199254740993_8
  q = x
  print *, q
  q = d
  print *, q == 0.1d0, q == 0.1_16
  q = i
  print *, q
  q = j
  print *, q
  q = 2.5_16
  r = -3.5_16
  print *, q < r, q <= r, q == r, q /= r, q > r, q >= r
  print *, abs(r), int(r), nint(q), nint(r), sign(q, r)
  print *, qmod(7.5_16, 2.0_16), dim(q, r), dim(r, q)
  s = sqrt(2.0_16)
  print *, abs(s * s - 2) <= 2 * spacing(2.0_16)
  print *, sin(2.0_16)
  q = 3.25_16
  print *, abs(exp(log(q)) - q) <= 2 * spacing(q)
  print *, erf(0.5_16)
  print *, gamma(5.0_16)
end program
