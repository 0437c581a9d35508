! Array assignments are lowered as array-statement regions; the phases
! that turn regions into loops are not there yet, so the compilation
! stops with an internal error instead of producing code.
program p
  real a(10), b(10), c(10)
  b = 1.0
  c = 2.0
  a = b + c
  print *, a(1)
end
