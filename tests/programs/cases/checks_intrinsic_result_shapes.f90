! Shape checks (-He) of an array intrinsic's result: SUM over the first
! dimension of a 2 x 5 array gives 5 values, which a target of 4
! elements does not take: 329, serious, which ends the run.
program checks_intrinsic_result_shapes
  implicit none
  real :: a(10), c(2,5)
  integer :: n
  n = 4
  a = 0.0
  c = 2.0
  a(1:n) = sum(c, dim=1)
  print *, 'not reached'
end program checks_intrinsic_result_shapes
