module kinds_m
  implicit none
  integer, parameter :: dp = selected_real_kind(12, 200)
  integer, parameter :: i8 = selected_int_kind(15)
end module kinds_m

module ode_m
  use kinds_m
  implicit none
  private
  public :: rk4_step, rk4_adaptive, ode_stats
  integer, save :: nsteps = 0, nreject = 0
contains
  subroutine rk4_step(f, n, t, y, h, ynew)
    interface
      subroutine f(n, t, y, dydt)
        use kinds_m
        integer, intent(in) :: n
        real(dp), intent(in) :: t, y(n)
        real(dp), intent(out) :: dydt(n)
      end subroutine f
    end interface
    integer, intent(in) :: n
    real(dp), intent(in) :: t, y(n), h
    real(dp), intent(out) :: ynew(n)
    real(dp), dimension(n) :: k1, k2, k3, k4
    call f(n, t, y, k1)
    call f(n, t + 0.5_dp*h, y + 0.5_dp*h*k1, k2)
    call f(n, t + 0.5_dp*h, y + 0.5_dp*h*k2, k3)
    call f(n, t + h, y + h*k3, k4)
    ynew = y + h*(k1 + 2.0_dp*k2 + 2.0_dp*k3 + k4)/6.0_dp
  end subroutine rk4_step

  subroutine rk4_adaptive(f, n, t0, t1, y, tol, hinit)
    external f
    integer, intent(in) :: n
    real(dp), intent(in) :: t0, t1, tol, hinit
    real(dp), intent(inout) :: y(n)
    real(dp) :: t, h, err
    real(dp) :: yfull(n), yhalf(n), ytwo(n)
    t = t0
    h = hinit
    nsteps = 0; nreject = 0
    do while (t < t1)
      if (t + h > t1) h = t1 - t
      call rk4_step(f, n, t, y, h, yfull)
      call rk4_step(f, n, t, y, 0.5_dp*h, yhalf)
      call rk4_step(f, n, t + 0.5_dp*h, yhalf, 0.5_dp*h, ytwo)
      err = maxval(abs(ytwo - yfull)) / 15.0_dp
      if (err <= tol .or. h < 1.0e-10_dp) then
        t = t + h
        y = ytwo + (ytwo - yfull)/15.0_dp
        nsteps = nsteps + 1
        if (err < tol/64.0_dp) h = 2.0_dp*h
      else
        nreject = nreject + 1
        h = 0.5_dp*h
      end if
    end do
  end subroutine rk4_adaptive

  subroutine ode_stats(ns, nr)
    integer, intent(out) :: ns, nr
    ns = nsteps; nr = nreject
  end subroutine ode_stats
end module ode_m

subroutine oscillator(n, t, y, dydt)
  use kinds_m
  implicit none
  integer, intent(in) :: n
  real(dp), intent(in) :: t, y(n)
  real(dp), intent(out) :: dydt(n)
  dydt(1) = y(2)
  dydt(2) = -y(1)
  if (t < -1.0_dp) dydt = 0
end subroutine oscillator

subroutine decay(n, t, y, dydt)
  use kinds_m
  implicit none
  integer, intent(in) :: n
  real(dp), intent(in) :: t, y(n)
  real(dp), intent(out) :: dydt(n)
  integer :: i
  do i = 1, n
    dydt(i) = -real(i, dp) * y(i) + sin(t)
  end do
end subroutine decay

program ode_driver
  use kinds_m
  use ode_m
  implicit none
  external oscillator, decay
  real(dp) :: y(2), z(4), pi
  integer :: ns, nr, k
  pi = 4.0_dp*atan(1.0_dp)
  y = (/ 1.0_dp, 0.0_dp /)
  call rk4_adaptive(oscillator, 2, 0.0_dp, 2.0_dp*pi, y, 1.0e-9_dp, 0.5_dp)
  call ode_stats(ns, nr)
  write (*, '(a, 2f12.8)') 'oscillator after one period:', y
  write (*, '(a, l2)') 'steps positive:', ns > 10
  write (*, '(a, l2)') 'energy ok:', abs(y(1)**2 + y(2)**2 - 1.0_dp) < 1.0e-7_dp
  z = 1.0_dp
  call rk4_adaptive(decay, size(z), 0.0_dp, 3.0_dp, z, 1.0e-10_dp, 0.1_dp)
  do k = 1, 4
    write (*, '(a, i1, a, f10.6)') 'z(', k, ') = ', z(k)
  end do
  write (*, '(a, f10.6)') 'exact z(1) =', exact1(3.0_dp)
contains
  function exact1(t) result(v)
    real(dp), intent(in) :: t
    real(dp) :: v
    ! y' = -y + sin t, y(0)=1
    v = 0.5_dp*(sin(t) - cos(t)) + 1.5_dp*exp(-t)
  end function exact1
end program ode_driver
