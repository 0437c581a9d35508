! REAL(16) arithmetic through the quad routines, with constants and
! variables as operands; narrowed to REAL(8).
program real16_arithmetic
  real(16) :: a, b, c
  real(8) :: d
  a = 2
  c = a + 1.0_16
  print *, c
  a = 1.5_16
  b = 0.25_16
  c = a + b
  print *, c
  c = a - b
  print *, c
  c = a * b
  print *, c
  c = a / b
  print *, c
  c = -a
  print *, c
  d = a
  print *, d
end program
