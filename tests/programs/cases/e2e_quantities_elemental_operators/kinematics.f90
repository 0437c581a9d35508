program kinematics
  use quantities
  implicit none
  integer, parameter :: n = 6
  type(qty) :: t(n), x(n), vel(n), acc, g, e(n), m, h
  type(qty) :: dt
  real(wp) :: times(n)
  logical :: ok(n)
  integer :: i

  g = 9.81_wp * metre / second**2
  m = 2.5_wp * kilogram
  times = (/ (0.5_wp * i, i = 0, n-1) /)
  t = times * second
  ! x = x0 + v0 t - g t^2 / 2, applied elementwise to arrays of quantities
  x = 100.0_wp * metre + (3.0_wp * metre .per. second) * t - 0.5_wp * g * t**2
  vel = 3.0_wp * metre / second - g * t
  h = 100.0_wp * metre
  e = m * g * (x - spread(h, 1, n) + spread(h, 1, n)) + 0.5_wp * m * vel**2
  write(*,'(a)') '   t[s]       x[m]     v[m/s]     E[J]'
  do i = 1, n
    write(*,'(4f10.4)') magnitude(t(i)), magnitude(x(i)), magnitude(vel(i)), magnitude(e(i))
  end do
  ok = e == spread(e(1), 1, n)
  write(*,'(a,6l2)') 'energy conserved:', ok
  write(*,'(a,a)') 'unit of g      : ', trim(unit_name(g))
  write(*,'(a,a)') 'unit of energy : ', trim(unit_name(e(3)))
  write(*,'(a,a)') 'unit of m/t    : ', trim(unit_name(m / t(2)))
  acc = (vel(n) - vel(1)) / (t(n) - t(1))
  write(*,'(a,f10.5,1x,a)') 'mean accel     :', magnitude(acc), trim(unit_name(acc))
  write(*,'(a,l2)') 'accel == -g    :', acc == neg_of(g)
  dt = qsqrt(2.0_wp * h / g)
  write(*,'(a,f10.5,1x,a)') 'free fall time :', magnitude(dt), trim(unit_name(dt))
  write(*,'(a,i2)') 'below 90 m     :', count(x < spread(90.0_wp * metre, 1, n))
  dt = 4.0_wp
  write(*,'(a,f6.2,1x,a)') 'plain number   :', magnitude(dt), trim(unit_name(dt))
  acc = m + g
  write(*,'(a,l2)') 'mismatch seen  :', magnitude(acc) == -huge(1.0_wp)
  e(2:n:2) = 1.0_wp
  write(*,'(3(f8.3,1x,a6))') (magnitude(e(i)), unit_name(e(i)), i = 1, n)
contains
  function neg_of(q) result(r)
    type(qty), intent(in) :: q
    type(qty) :: r
    r = one * q * (-1.0_wp)
  end function neg_of
end program kinematics
