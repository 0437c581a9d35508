! Shape checks (-He): the target and the array operands of an array
! assignment must conform. Conforming statements, a whole-array copy and a
! reduction of another shape are silent; a target of 4 elements given 5
! gives 329, serious, which ends the run.
program checks_shapes
  implicit none
  real :: a(10), b(10), c(3, 4)
  integer :: n, m
  n = 4
  m = 5
  b = 2.0
  a = 0.0
  c = 1.0
  a(1:n) = b(1:n) + b(3:n+2)
  a(1:m) = sum(c) + b(1:m)
  a = b
  print *, a(1), a(5), a(10)
  a(1:n) = b(1:n) + b(1:m)
  print *, 'not reached'
end program checks_shapes
