program degree_functions_generic
  ! The degree functions are generic over the real kinds; SIND and COSD
  ! take COMPLEX arguments too.
  implicit none
  double precision :: d
  real(16) :: q
  complex :: z
  complex(8) :: w
  d = 30d0
  q = 60.0_16
  write (*, '(4f12.8)') sind(d), cosd(d), tand(45d0), cotand(45d0)
  write (*, '(4f12.6)') asind(0.5d0), acosd(0.5d0), atand(1d0), atan2d(1d0, -1d0)
  write (*, '(2f12.8)') real(sind(q), 8), real(cosd(q), 8)
  write (*, '(2f12.6)') sind(30.0), cosd(60.0)
  z = (30.0, 10.0)
  w = (45d0, -20d0)
  write (*, '(2f12.6)') sind(z)
  write (*, '(2f12.6)') cosd(z)
  write (*, '(2f12.8)') sind(w)
  write (*, '(2f12.8)') cosd(w)
end program degree_functions_generic
