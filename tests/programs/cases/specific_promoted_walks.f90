! Under -Cp the arguments of DINT, DCABS, DCSQRT, DCCOS and the other
! specific names whose rows follow another function's group are promoted:
! each takes its own generic's row of the promoted type (ANINT, NINT,
! CONJG and SIN were reached before).
program specific_promoted_walks
  implicit none
  double precision :: d
  double complex :: z, o
  d = 2.75d0; z = (3d0, 4d0); o = (0d0, 0d0)
  print '(2f8.3)', dint(d), dint(-d)
  print '(3f8.3)', dcabs(z), dcsqrt(z)
  print '(4f8.3)', dccos(o), dcsin(o)
  print '(4f8.3)', dcexp(o), dclog((1d0, 0d0))
end program specific_promoted_walks
