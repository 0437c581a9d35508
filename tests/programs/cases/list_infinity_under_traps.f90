! Under the floating-point traps (-NRtrap) a list-directed infinity prints
! without raising the invalid operation, which would end the program at
! the next floating-point instruction: the power's error is reported and
! the run goes on.
program list_infinity_under_traps
  real :: z, b
  double precision :: d
  b = -8.0
  z = transfer(2139095040, 1.0)
  d = -transfer(9218868437227405312_8, 1.0d0)
  print *, z, d
  print *, b ** (1.0 / 3.0)
  print *, 'done'
end program
