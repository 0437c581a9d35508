! Kepler orbit and a damped oscillator under Euler and RK4.
module models
  use odetypes
  implicit none
  real(dp), save :: mu = 1.0_dp, damping = 0.1_dp
  integer, save :: nevals = 0
contains
  function kepler(t, y) result(dy)
    real(dp), intent(in) :: t, y(:)
    real(dp) :: dy(size(y))
    real(dp) :: r3
    r3 = sqrt(y(1)**2 + y(2)**2)**3
    dy(1:2) = y(3:4)
    dy(3:4) = -mu * y(1:2) / r3
    nevals = nevals + 1
  end function kepler
  function oscillator(t, y) result(dy)
    real(dp), intent(in) :: t, y(:)
    real(dp) :: dy(size(y))
    dy(1) = y(2)
    dy(2) = -y(1) - 2*damping*y(2) + 0.5_dp*cos(t)
  end function oscillator
  real(dp) function energy(y)
    real(dp), intent(in) :: y(4)
    energy = 0.5_dp*dot_product(y(3:4), y(3:4)) - mu/sqrt(sum(y(1:2)**2))
  end function energy
end module models

program orbits
  use odetypes
  use odekit
  use models
  implicit none
  real(dp) :: y(4), y0(4), tr(4, 0:8), yo(2), pi
  type(stats) :: st, st2
  integer :: n, k
  character(len=5) :: method(2) = (/ 'euler', 'rk4  ' /)

  pi = 4*atan(1.0_dp)
  y0 = (/ 1.0_dp, 0.0_dp, 0.0_dp, 1.1_dp /)
  write (*, '(a, f12.8)') 'energy at start', energy(y0)
  do n = 100, 1600, 500
    y = y0
    st = stats(0, 0, 0.0_dp)
    call integrate(euler_step, kepler, 0.0_dp, 2*pi, n, y, st)
    write (*, '(a6, i6, 2f12.6, es12.3, i7)') method(1), n, y(1:2), energy(y) - energy(y0), st%calls
    y = y0
    st2 = stats(0, 0, 0.0_dp)
    call integrate(rk4_step, kepler, 0.0_dp, 2*pi, n, y, st2)
    write (*, '(a6, i6, 2f12.6, es12.3, i7)') method(2), n, y(1:2), energy(y) - energy(y0), st2%calls
  end do
  write (*, '(a, i0, a, f8.5)') 'kepler calls ', nevals, ' t end ', st2%tend

  ! keep every 40th state of a circular orbit: radius stays 1
  mu = 1.0_dp
  y = (/ 1.0_dp, 0.0_dp, 0.0_dp, 1.0_dp /)
  st = stats(0, 0, 0.0_dp)
  call integrate(rk4_step, kepler, 0.0_dp, 2*pi, 320, y, st, trace=tr, m=40)
  write (*, '(a, 9f8.4)') 'radius', sqrt(tr(1, :)**2 + tr(2, :)**2)
  write (*, '(a, 9f8.4)') 'x     ', tr(1, :)
  write (*, '(a, i0, a, 2i5)') 'steps ', st%steps, ' calls ', st%calls, ubound(tr, 2)

  ! forced damped oscillator on a section of a larger array
  do k = 1, 3
    damping = 0.05_dp * k
    yo = (/ 1.0_dp, 0.0_dp /)
    st = stats(0, 0, 0.0_dp)
    call integrate(rk4_step, oscillator, 0.0_dp, 20.0_dp, 400, yo, st)
    write (*, '(a, f5.2, 2f12.6)') 'damping', damping, yo
  end do
  tr = 0.0_dp
  tr(1:2, 3) = (/ 0.0_dp, 1.0_dp /)
  call integrate(rk4_step, oscillator, 0.0_dp, pi, 100, tr(1:2, 3), st)
  write (*, '(a, 2f12.6, f8.3)') 'in place', tr(1:2, 3), sum(tr)
end program orbits
