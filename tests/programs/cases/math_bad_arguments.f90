! Argument errors of the math library: each is reported and the program
! goes on with the default result.
program math_bad_arguments
  real :: x
  real(16) :: q
  complex(16) :: a, b
  x = 90.0
  print *, tand(x) > 1.0e38
  q = -1.0_16
  print *, sqrt(q)
  a = (1.0_16, 0.0_16)
  b = (0.0_16, 0.0_16)
  a = a / b
  print *, real(a) > 1.0e4932_16
end program
