! REAL relations as LOGICAL values (not branches), alone and combined with
! .AND./.OR., for REAL(4) and REAL(8), each relation true and false.
program real_relations
  implicit none
  real :: x, y
  real(8) :: s, u
  logical :: l(6), m(6)
  x = -1.0; y = 2.0
  s = 0.5d0; u = 0.5d0
  l(1) = x < y;  l(2) = x <= y;  l(3) = x == y
  l(4) = x /= y; l(5) = x > y;   l(6) = x >= y
  m(1) = s < u;  m(2) = s <= u;  m(3) = s == u
  m(4) = s /= u; m(5) = s > u;   m(6) = s >= u
  print '(6L2)', l
  print '(6L2)', m
  print '(4L2)', s >= 0d0 .and. s < 1d0, x > 0.0 .or. s /= u, &
                 x /= -1.0 .or. s == u, .not. (x >= y) .and. s <= u
end program real_relations
