! Shape checks (-He) of array constructors as operands of array
! expressions: implied DOs that give as many elements as the target pass;
! one of 4 elements added to a 5-element array: 329, serious, which ends
! the run.
program checks_constructor_shapes
  implicit none
  integer :: perm(5) = (/5,4,3,2,1/), v(5), i, n
  n = 5
  v = (/ (i, i = 1, n) /)
  print '(5i4)', v
  v = perm - (/ (i, i = 1, n) /)
  print '(5i4)', v
  v = abs(perm - (/ (2 * i, i = 1, n) /))
  print '(5i4)', v
  print '(i4)', sum(perm(2:n) * (/ (i, i = 2, n) /))
  n = 4
  v = perm + (/ (i, i = 1, n) /)
  print *, 'not reached'
end program checks_constructor_shapes
