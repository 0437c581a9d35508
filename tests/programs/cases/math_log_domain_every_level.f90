! Above -O0 the logarithms are computed inline for an argument above zero;
! zero, a negative value and NaN call the math library, so LOG of zero or
! of a negative value reports its argument error at every level.
program math_log_domain_every_level
  real :: z, m, r
  real(8) :: dm, d
  z = 0.0; m = -2.0; dm = -1d0
  print *, log(z) < -1.0e38
  r = log10(m)
  print *, r /= r
  d = log(dm)
  print *, d /= d
  d = log(2d0 * dm * dm)
  print *, abs(d - 0.69314718055994531d0) < 1d-15
end program
