! Increment checks (-Hx) of FORALL: a nonzero stride given by a variable
! is silent; a zero one gives 1573 naming it before any element is
! assigned (serious: the run ends there).
program checks_forall_increment
  implicit none
  integer :: a(6), i, k
  a = 0
  k = 2
  forall (i = 1:6:k) a(i) = i
  print *, a
  k = 0
  forall (i = 1:6:k) a(i) = -i
  print *, 'not reached', a
end program checks_forall_increment
