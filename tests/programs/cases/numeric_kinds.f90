program numeric_kinds
  implicit none
  integer(1) :: b1, b2
  integer(2) :: h1, h2
  integer(4) :: i, j, k, s
  integer(8) :: l1, l2
  real(4) :: r1, r2
  real(8) :: d1, d2
  b1 = 100_1; b2 = 27_1
  h1 = 30000_2; h2 = -2767_2
  print *, b1 + b2, b1 - b2, b1 / b2, mod(b1, b2)
  print *, h1 + h2, h1 / h2, mod(h1, h2), h1 * 1_2
  l1 = 123456789012_8; l2 = 987654321_8
  print *, l1 * 3_8, l1 / l2, mod(l1, l2), l1 - l2 * 125_8
  print *, ishft(l1, -3), ishft(l1, 5), iand(l1, l2), ior(l1, l2), ieor(l1, l2)
  i = 12345; j = -678
  print *, i / j, mod(i, j), modulo(i, j), i * j, abs(j), sign(i, j), dim(i, j), dim(j, i)
  print *, ishft(i, 3), ishft(i, -2), ibset(i, 20), ibclr(i, 0), btest(i, 3), not(i)
  print *, iand(i, 255), ior(i, 65536), ieor(i, j)
  r1 = 3.5; r2 = -1.25
  print *, r1 + r2, r1 * r2, r1 / r2, r1 ** 2, r1 ** r2, abs(r2), sign(r1, r2)
  print *, int(r2), nint(r2), nint(2.5), nint(-2.5), aint(r2), anint(r2), floor(r2), ceiling(r2)
  d1 = 2.0d0; d2 = 1.0d0 / 3.0d0
  print *, d1 * d2, d1 ** d2, sqrt(d1), exp(d2), log(d1), sin(d2), cos(d2)
  print *, d1 + r1 + i, r1 * i, d2 * b1, h1 + l2, i + l1
  s = 0
  do k = 1, 100
    if (mod(k, 3) == 0) cycle
    if (k > 50) exit
    s = s + k * k
  end do
  print *, s, k
  print *, max(i, j, 7), min(r1, r2, 0.0), max(d1, d2), min(b1, b2), max(h1, h2)
  print *, mod(7.5, 2.0), modulo(-7.5, 2.0), mod(-7.5d0, 2.0d0), modulo(7, -3)
end program
