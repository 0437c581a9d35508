! Specific names whose rows follow another function's group in the
! intrinsic table, given an argument of another type than their own: each
! is refused (2206). The walk back to the head above them took that
! function's row of the argument's type (DPROD computed DIM, DCABS NINT,
! DINT ANINT, DCCOS SIN) with warning 2207 only.
program specific_argument_walks
  implicit none
  real :: x
  double precision :: d
  complex :: z
  x = 2.7; d = 1d0; z = (1.0, 0.0)
  print *, dprod(3d0, 2d0)
  print *, dprod(x, d)
  print *, qprod(x, x)
  print *, dcabs(x)
  print *, dint(x)
  print *, qint(d)
  print *, dcsqrt(z)
  print *, dcexp(d)
  print *, dclog(d)
  print *, dcsin(x)
  print *, dccos(z)
  print *, dprod(x, x), dcabs((3d0, 4d0)), dint(d), dccos((0d0, 0d0))
end program specific_argument_walks
