! MOD and MODULO of REAL(4) and REAL(8) values are exact, also when the
! quotient is too large for A - INT(A/P)*P in the working precision:
! scalars, specific names, elements of arrays and whole-array statements.
program real_remainders_exact
  implicit none
  real(8) :: x(6), y(6), z(6)
  real :: s(4), t(4), u(4)
  integer :: i, k(3)
  x = (/ 0.3d0, 1.0d17 + 3d0, 5.9d0, 1d300, 0.7d0, -2.1d0 /)
  y = (/ 0.1d0, 7d0, 0.1d0, 3d0, 0.1d0, 0.3d0 /)
  do i = 1, 6
    print '(2es24.15)', mod(x(i), y(i)), modulo(x(i), y(i))
  end do
  print '(2es24.15)', dmod(x(2), -y(2)), modulo(-x(2), y(2))
  z = mod(x, y)
  print '(3es24.15)', z(1:3)
  z = modulo(-x, y)
  print '(3es24.15)', z(4:6)
  s = (/ 0.3, 1.0e9, 5.9, -1.0e9 /)
  t = (/ 0.1, 7.0, 0.1, 7.0 /)
  do i = 1, 4
    print '(3es16.7)', mod(s(i), t(i)), amod(s(i), t(i)), modulo(s(i), t(i))
  end do
  u = mod(s, t) + modulo(s, -t)
  print '(4es16.7)', u
  k = (/ 17, -17, 5 /)
  print '(6i5)', mod(k, 5), modulo(k, -5)
end program real_remainders_exact
