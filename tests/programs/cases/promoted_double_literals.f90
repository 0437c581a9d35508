! REAL(4) and REAL(8) entities and literals each promoted one step by the
! DOUBLE and QUAD options (as gfortran -freal-4-real-8 -freal-8-real-16).
program promoted_double_literals
  implicit none
  real :: r
  double precision :: d
  real(8) :: e
  r = 1.0/3.0
  d = 1.0d0/3.0d0
  e = 2.0_8/3.0_8
  print '(3i3)', kind(r), kind(d), kind(e)
  print '(f17.14)', r
  print '(f30.27)', d, e
  print '(f30.27)', sqrt(d)
end program
