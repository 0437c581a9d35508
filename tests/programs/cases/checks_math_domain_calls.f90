! Arguments out of the domain of SQRT, ACOS, ASIN and the COMPLEX LOG:
! each is the math library's numbered message with its traceback, and the
! run goes on with the standard result (these stay calls at -O3).
program checks_math_domain_calls
  real :: x, z
  double precision :: dx, dz
  complex :: c
  x = -1.0
  z = 2.0
  dx = -4.0d0
  dz = -1.5d0
  c = (0.0, 0.0)
  print *, sqrt(x)
  print *, acos(z)
  print *, sqrt(dx)
  print *, asin(dz)
  print *, log(c)
  print *, sqrt(-x), acos(z - 1.0)
end program
