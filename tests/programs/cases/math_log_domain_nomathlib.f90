! Above -O0 the logarithms are computed inline without their argument
! checks; -Knomathlib keeps them calls of the math library, so LOG of zero
! or of a negative value reports its argument error at every level.
program math_log_domain_nomathlib
  real :: z, m, r
  real(8) :: dm, d
  z = 0.0; m = -2.0; dm = -1d0
  print *, log(z) < -1.0e38
  r = log10(m)
  print *, r /= r
  d = log(dm)
  print *, d /= d
end program
