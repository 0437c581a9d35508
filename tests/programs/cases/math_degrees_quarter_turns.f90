! Circular functions in degrees and quarter turns: exact at whole angles,
! generic over the real and complex kinds.
program math_degrees_quarter_turns
  real :: x, y
  double precision :: d
  complex :: c
  complex(8) :: cd
  x = 90.0
  print *, sind(x), cosd(x)
  x = 180.0
  print *, sind(x)
  x = 2.0
  print *, cosq(x), cotanq(0.5), tanq(x)
  d = 2d0
  print *, dcosq(d), cosq(d)
  y = 1.0
  x = -1.0
  print *, atan2d(y, x), atanq(y)
  d = -1d0
  print *, dacosq(d), acosq(d)
  c = (1.0, 0.0)
  cd = (1d0, 0d0)
  print *, sinq(c)
  print *, sinq(cd)
  print *, dsind(30.0d0), tand(45.0), asind(1.0)
end program
