! A FORALL index's name cannot be that of another statement entity inside
! the FORALL: an implied DO's variable in the assignment or in the mask,
! or a nested FORALL's index.
program forall_index_reuse
  integer i, k(3), m(3,3)
  forall (i = 1:3) k(i) = sum((/ (i, i = 1, 3) /))
  forall (i = 1:3, sum((/ (i, i = 1, 2) /)) > 2) k(i) = i
  forall (i = 1:3)
    forall (i = 1:3) m(i,i) = i
  end forall
  print *, k, m
end program forall_index_reuse
