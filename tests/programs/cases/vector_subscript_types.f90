! A vector subscript must be an INTEGER array: REAL, COMPLEX and LOGICAL
! ones are refused (a REAL one stopped FE3 with internal error 3001).
program vector_subscript_types
  real :: a(10), r(2)
  complex :: c(2)
  logical :: l(2)
  integer :: k(2)
  k = (/ 1, 2 /)
  r = 1.0
  c = (1.0, 0.0)
  l = .true.
  a(k) = 1.0
  a(r) = 2.0
  print *, a(c)
  a(l) = 3.0
  a(2.0) = 4.0
end program
