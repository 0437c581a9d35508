! -Cp4 widens REAL(4) entities and literals to REAL(8); storage association
! must survive, so the EQUIVALENCE set holding x is widened whole (k to
! INTEGER(8)) and the set linked to it through k follows (n). COMMON
! members and dummies are widened too (as gfortran -fdefault-real-8
! -fdefault-integer-8 does for every entity).
program autodbl_equivalence_spread
  implicit none
  real x(2)
  integer k(2), n
  logical flag
  integer m
  common /f/ flag, m
  equivalence (x, k)
  equivalence (k(2), n)
  x(1) = 1.5
  x(2) = 2.0
  print '(3i3)', kind(x), kind(k), kind(n)
  print '(2i22)', k(1), n
  flag = .true.
  m = 3000000
  call scale(m)
  print '(2i3, l3, i16)', kind(flag), kind(m), flag, m
end program

subroutine scale(v)
  implicit none
  integer v
  v = v * v
end subroutine
