! Classical RK4 for systems with array-valued right-hand sides: a chain of
! coupled oscillators (energy check) and the Lorenz system for a short time.
module ua_rk4_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp) :: kspring = 1.0_dp
contains
  function chain_rhs(t, y) result(dy)
    real(dp), intent(in) :: t, y(:)
    real(dp) :: dy(size(y))
    integer :: n
    n = size(y) / 2
    dy(1:n) = y(n+1:2*n)
    dy(n+1:2*n) = -kspring * (2.0_dp * y(1:n) - eoshift(y(1:n), 1) - eoshift(y(1:n), -1))
    if (t < 0.0_dp) dy = 0.0_dp
  end function chain_rhs

  function lorenz(t, y) result(dy)
    real(dp), intent(in) :: t, y(:)
    real(dp) :: dy(size(y))
    dy(1) = 10.0_dp * (y(2) - y(1))
    dy(2) = y(1) * (28.0_dp - y(3)) - y(2)
    dy(3) = y(1) * y(2) - 8.0_dp / 3.0_dp * y(3)
    if (t < 0.0_dp) dy = 0.0_dp
  end function lorenz

  subroutine rk4_chain(t, y, h)
    real(dp), intent(inout) :: t, y(:)
    real(dp), intent(in) :: h
    real(dp), dimension(size(y)) :: k1, k2, k3, k4
    k1 = chain_rhs(t, y)
    k2 = chain_rhs(t + h/2, y + h/2 * k1)
    k3 = chain_rhs(t + h/2, y + h/2 * k2)
    k4 = chain_rhs(t + h, y + h * k3)
    y = y + h / 6.0_dp * (k1 + 2.0_dp*k2 + 2.0_dp*k3 + k4)
    t = t + h
  end subroutine rk4_chain

  subroutine rk4_lorenz(t, y, h)
    real(dp), intent(inout) :: t, y(:)
    real(dp), intent(in) :: h
    real(dp), dimension(size(y)) :: k1, k2, k3, k4
    k1 = lorenz(t, y)
    k2 = lorenz(t + h/2, y + h/2 * k1)
    k3 = lorenz(t + h/2, y + h/2 * k2)
    k4 = lorenz(t + h, y + h * k3)
    y = y + h / 6.0_dp * (k1 + 2.0_dp*k2 + 2.0_dp*k3 + k4)
    t = t + h
  end subroutine rk4_lorenz

  function energy(y) result(e)
    real(dp), intent(in) :: y(:)
    real(dp) :: e
    integer :: n
    real(dp), allocatable :: ext(:)
    n = size(y) / 2
    allocate (ext(0:n+1))
    ext = 0.0_dp
    ext(1:n) = y(1:n)
    e = 0.5_dp * sum(y(n+1:2*n)**2) + 0.5_dp * kspring * sum((ext(1:n+1) - ext(0:n))**2)
    deallocate (ext)
  end function energy
end module ua_rk4_mod

program ua_rk4_system
  use ua_rk4_mod
  implicit none
  integer :: n, nsteps, i, step
  real(dp), allocatable :: y(:)
  real(dp) :: t, h, e0, yl(3)

  read (*,*) n, nsteps, h
  allocate (y(2*n))
  y = 0.0_dp
  y(1:n) = (/ (sin(3.0_dp * i / (n + 1)), i = 1, n) /)
  t = 0.0_dp
  e0 = energy(y)
  print '(a,f14.10)', 'initial energy ', e0
  do step = 1, nsteps
    call rk4_chain(t, y, h)
    if (mod(step, nsteps/4) == 0) print '(a,f8.3,a,es12.4)', 't=', t, &
         '  energy drift ', abs(energy(y) - e0) / e0 * 1.0d6
  end do
  print '(a,l2)', 'energy conserved ', abs(energy(y) - e0) < 1.0d-6 * e0
  print '(4f14.8)', y(1:n)

  yl = (/ 1.0_dp, 1.0_dp, 1.0_dp /)
  t = 0.0_dp
  do step = 1, 200
    call rk4_lorenz(t, yl, 0.005_dp)
  end do
  print '(a,f8.4)', 'lorenz t=', t
  print '(3f14.6)', yl
end program ua_rk4_system
