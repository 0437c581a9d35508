! Increment checks (-Hx) of implied DOs: nonzero increments given by
! variables are silent in an array constructor and an output list; an
! output list's implied DO whose increment variable is zero gives 1573
! naming it before any item is written (serious: the run ends there).
program checks_implied_increment
  implicit none
  integer :: a(6), i, k
  k = 2
  a = (/ (i * 10, i = 1, 6, k), (i, i = 6, 1, -k) /)
  print *, a
  print *, (a(i), i = 1, 6, k)
  k = 0
  print *, (a(i), i = 1, 6, k)
  print *, 'not reached'
end program checks_implied_increment
