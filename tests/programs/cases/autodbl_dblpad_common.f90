! -Cp widens REAL(4) to REAL(8) and REAL(8) to REAL(16) everywhere, and
! the INTEGER members of COMMON blocks, INTEGER dummies and the entities a
! CALL passes to INTEGER(8) (as gfortran -freal-4-real-8 -freal-8-real-16
! -finteger-4-integer-8 does for every entity).
program autodbl_dblpad_common
  implicit none
  integer n
  real x
  double precision d
  common /blk/ n, x, d
  n = 3000000
  x = 1.0 / 3.0
  d = 2.0d0 / 3.0d0
  call fill(n)
  print '(3i3)', kind(n), kind(x), kind(d)
  print '(i16)', n
  print '(f20.16)', x
  print '(f36.33)', d
end program

subroutine fill(m)
  implicit none
  integer m
  m = m * m + kind(m)
end subroutine
