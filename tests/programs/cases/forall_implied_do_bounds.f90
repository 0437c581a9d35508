! Implied DOs of array constructors inside FORALL whose bounds name the
! FORALL index: the bounds take the index's value, in the assignment, in
! the mask and in a nested FORALL; the variable of the same name outside
! keeps its value.
program forall_implied_do_bounds
  integer i, j, l, k(4), m(3,3)
  i = 10
  forall (i = 1:4) k(i) = sum((/ (j, j = 1, i) /))
  print '(4i4)', k
  forall (i = 1:4, size((/ (j, j = 2, i) /)) > 1) k(i) = -i
  print '(4i4)', k
  m = 0
  forall (i = 1:3)
    forall (j = 1:3, j >= i) m(i,j) = sum((/ (10*i + j + l, l = i, 3) /))
  end forall
  print '(9i4)', m
  print '(i4)', i
end program forall_implied_do_bounds
