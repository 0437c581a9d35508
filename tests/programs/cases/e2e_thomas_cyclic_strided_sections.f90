! Tridiagonal and periodic tridiagonal solves for a 1-D diffusion problem
module banded
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine thomas(a, b, c, d)
    ! a: sub, b: diag, c: super, d: rhs -> solution (overwritten)
    real(dp), intent(in) :: a(:), b(:), c(:)
    real(dp), intent(inout) :: d(:)
    real(dp), allocatable :: cp(:)
    real(dp) :: m
    integer :: i, n
    n = size(d)
    allocate(cp(n))
    cp(1) = c(1) / b(1)
    d(1) = d(1) / b(1)
    do i = 2, n
      m = b(i) - a(i) * cp(i-1)
      cp(i) = c(i) / m
      d(i) = (d(i) - a(i) * d(i-1)) / m
    end do
    do i = n - 1, 1, -1
      d(i) = d(i) - cp(i) * d(i+1)
    end do
    deallocate(cp)
  end subroutine thomas

  subroutine cyclic(a, b, c, alpha, beta, r, x)
    real(dp), intent(in) :: a(:), b(:), c(:), alpha, beta
    real(dp), intent(in) :: r(:)
    real(dp), intent(out) :: x(:)
    real(dp), allocatable :: bb(:), u(:)
    real(dp) :: gamma, fact
    integer :: n
    n = size(r)
    allocate(bb(n), u(n))
    gamma = -b(1)
    bb = b
    bb(1) = b(1) - gamma
    bb(n) = b(n) - alpha * beta / gamma
    x = r
    call thomas(a, bb, c, x)
    u = 0.0_dp
    u(1) = gamma
    u(n) = alpha
    call thomas(a, bb, c, u)
    fact = (x(1) + beta * x(n) / gamma) / (1.0_dp + u(1) + beta * u(n) / gamma)
    x = x - fact * u
  end subroutine cyclic

  function residual(a, b, c, x, r) result(res)
    real(dp), intent(in) :: a(:), b(:), c(:), x(:), r(:)
    real(dp) :: res
    real(dp) :: ax(size(x))
    integer :: n
    n = size(x)
    ax = b * x
    ax(2:n) = ax(2:n) + a(2:n) * x(1:n-1)
    ax(1:n-1) = ax(1:n-1) + c(1:n-1) * x(2:n)
    res = maxval(abs(ax - r))
  end function residual
end module banded

program thomas_diffusion
  use banded
  implicit none
  integer, parameter :: n = 12, nsteps = 40
  real(dp), allocatable :: a(:), b(:), c(:), u(:), rhs(:), grid(:, :)
  real(dp) :: dx, dt, lam, t, x(n), xc(n)
  integer :: i, step, k

  allocate(a(n), b(n), c(n), u(n), rhs(n), grid(n, 0:4))
  dx = 1.0_dp / (n + 1)
  dt = 0.002_dp
  lam = dt / dx**2
  a = -lam; b = 1.0_dp + 2.0_dp * lam; c = -lam
  a(1) = 0.0_dp; c(n) = 0.0_dp
  do i = 1, n
    u(i) = sin(3.14159265358979_dp * i * dx)
  end do
  grid(:, 0) = u
  t = 0.0_dp
  k = 0
  do step = 1, nsteps
    rhs = u
    call thomas(a, b, c, u)
    if (residual(a, b, c, u, rhs) > 1.0e-12_dp) print *, 'bad residual at', step
    t = t + dt
    if (mod(step, 10) == 0) then
      k = k + 1
      grid(:, k) = u
    end if
  end do
  print '(a)', 'implicit diffusion, midpoint decay'
  do k = 0, 4
    write (*, '(a,i2,a,f8.5,a,es12.4)') 'snap', k, ' t=', 10 * k * dt, &
      ' peak=', maxval(grid(:, k))
  end do
  print '(a,es10.2)', 'decay ratio error ', &
    abs(grid(n/2, 4) / grid(n/2, 0) - (1.0_dp / (1.0_dp + 4.0_dp * lam * &
    sin(3.14159265358979_dp * dx / 2)**2))**nsteps)

  ! solve odd-indexed sub-system in place through a strided section
  x = (/(real(i, dp), i = 1, n)/)
  call thomas(a(1:n:2), b(1:n:2), c(1:n:2) * 0.0_dp + c(1), x(1:n:2))
  write (*, '(6f10.5)') x(1:n:2)
  write (*, '(6f10.1)') x(2:n:2)

  ! periodic system: corner elements alpha, beta
  a = 1.0_dp; b = 4.0_dp; c = 1.0_dp
  rhs = (/(cos(2 * 3.14159265358979_dp * i / n), i = 1, n)/)
  call cyclic(a, b, c, 1.0_dp, 1.0_dp, rhs, xc)
  ! check periodic residual
  x = b * xc
  x(2:n) = x(2:n) + a(2:n) * xc(1:n-1)
  x(1:n-1) = x(1:n-1) + c(1:n-1) * xc(2:n)
  x(1) = x(1) + 1.0_dp * xc(n)
  x(n) = x(n) + 1.0_dp * xc(1)
  write (*, '(a,l2)') 'cyclic ok', maxval(abs(x - rhs)) < 1.0e-12_dp
  write (*, '(4f12.7)') xc(1:4)
  write (*, '(a,f12.7)') 'ratio ', xc(1) / rhs(1)
  deallocate(a, b, c, u, rhs, grid)
end program thomas_diffusion
