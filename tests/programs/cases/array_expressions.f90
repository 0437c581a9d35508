! Array expressions of several types: a constructor, REAL(4) and COMPLEX
! arithmetic, a LOGICAL comparison and a section with a negative stride.
program p
  real a(5), b(5)
  complex z(3)
  integer k(4), v(3), w(3)
  logical l(4)
  b = (/1., 2., 3., 4., 5./)
  a = b + 2.0*b
  print *, a
  z = (1.0, 2.0)
  z = z * (0.0, 1.0)
  print *, z(1), z(3)
  k = (/1, -2, 3, -4/)
  l = k > 0
  print *, l
  v = (/1, 2, 3/)
  w = v(3:1:-1) * 10
  print *, w
end
