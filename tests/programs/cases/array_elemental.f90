! Elemental intrinsics applied to whole arrays.
program p
  real a(4), b(4), c(4), r(4)
  integer i(4), m(4)
  b = (/1., 4., 9., 16./)
  c = (/-1., -2., -3., -4./)
  a = sqrt(b) + abs(c) + max(b, 2.0)
  print *, a
  i = (/1, 2, 3, 4/)
  r = real(i)
  m = mod(i, 2)
  print *, r
  print *, m
end
