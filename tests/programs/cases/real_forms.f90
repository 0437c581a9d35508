! REAL values in the fixed and the exponent forms (zero among them), and
! character constants with doubled delimiters.
program real_forms
  real :: a, b, c, d, e
  real(8) :: p, q, r
  a = 0.0
  b = 1.0e-5
  c = 123456789.0
  d = -0.1
  e = 9.999999e8
  p = 1.0d300
  q = -2.5d-300
  r = 0.0d0
  print *, a, b
  print *, c, d
  print *, e
  print *, p, q
  print *, r
  print *, 'it''s', "say ""hi"""
end program real_forms
