! ERF, ERFC, GAMMA, ALGAMA and the numeric model functions.
program math_special_model
  real :: x
  double precision :: d, r
  real(16) :: q
  x = 5.0
  print *, erf(x), erfc(0.0), gamma(x), algama(2.0)
  d = 27d0
  print *, derfc(d)
  d = 0.5d0
  r = sqrt(acos(-1d0))
  print *, abs(dgamma(d) - r) <= 2 * spacing(r)
  print *, exponent(1.0), fraction(8.0), scale(1.5, 3), set_exponent(3.0, 1)
  print *, rrspacing(1.0), nearest(1.0, -1.0)
  d = 3d0
  print *, scale(d, -1), exponent(d), fraction(-d)
  q = 0.75_16
  print *, spacing(q) == 2.0_16**(-113)
  x = 1.0
  print *, scale(x, 200) > 3.0e38
end program
