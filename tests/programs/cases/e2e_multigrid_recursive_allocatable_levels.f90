module multigrid
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, save :: smooth_calls = 0
contains
  subroutine relax(u, f, h, sweeps)
    real(dp), intent(inout) :: u(0:)
    real(dp), intent(in) :: f(0:), h
    integer, intent(in) :: sweeps
    integer :: s, i, n
    n = ubound(u, 1)
    do s = 1, sweeps
      do i = 1, n - 1, 2
        u(i) = 0.5_dp * (u(i-1) + u(i+1) + h*h*f(i))
      end do
      do i = 2, n - 1, 2
        u(i) = 0.5_dp * (u(i-1) + u(i+1) + h*h*f(i))
      end do
    end do
    smooth_calls = smooth_calls + 1
  end subroutine relax

  function residual(u, f, h) result(r)
    real(dp), intent(in) :: u(0:), f(0:), h
    real(dp) :: r(0:ubound(u,1))
    integer :: n
    n = ubound(u, 1)
    r = 0
    r(1:n-1) = f(1:n-1) - (2*u(1:n-1) - u(0:n-2) - u(2:n)) / (h*h)
  end function residual

  recursive subroutine vcycle(u, f, h, level)
    real(dp), intent(inout) :: u(0:)
    real(dp), intent(in) :: f(0:), h
    integer, intent(in) :: level
    integer :: n, nc, i
    real(dp) :: r(0:ubound(u,1))
    real(dp), allocatable :: rc(:), ec(:)
    n = ubound(u, 1)
    if (n <= 2) then
      u(1) = 0.5_dp * (u(0) + u(2) + h*h*f(1))
      return
    end if
    call relax(u, f, h, 1)
    r = residual(u, f, h)
    nc = n / 2
    allocate(rc(0:nc), ec(0:nc))
    rc(0) = 0; rc(nc) = 0
    do i = 1, nc - 1
      rc(i) = 0.25_dp * (r(2*i-1) + 2*r(2*i) + r(2*i+1))
    end do
    ec = 0
    call vcycle(ec, rc, 2*h, level + 1)
    do i = 0, nc - 1
      u(2*i) = u(2*i) + ec(i)
      u(2*i+1) = u(2*i+1) + 0.5_dp * (ec(i) + ec(i+1))
    end do
    deallocate(rc, ec)
    call relax(u, f, h, 1)
  end subroutine vcycle
end module multigrid

program poisson_multigrid
  use multigrid
  implicit none
  integer, parameter :: n = 256
  real(dp) :: u(0:n), f(0:n), x(0:n), exact(0:n), h, rn, rn0
  real(dp), parameter :: pi = 3.14159265358979323846_dp
  integer :: i, cycle_no

  h = 1.0_dp / n
  x = (/ (i * h, i = 0, n) /)
  f = pi**2 * sin(pi * x) + 4 * pi**2 * sin(2 * pi * x)
  exact = sin(pi * x) + sin(2 * pi * x)
  u = 0
  rn0 = sqrt(sum(residual(u, f, h)**2) * h)
  write(*,'(a,es10.3)') 'initial residual', rn0
  do cycle_no = 1, 6
    call vcycle(u, f, h, 1)
    rn = sqrt(sum(residual(u, f, h)**2) * h)
    write(*,'(a,i2,a,l2,a,l2)') 'cycle', cycle_no, '  reduced 1e10-fold:', log10(rn0 / rn) > 10, &
         '  below 1e-6:', rn < 1.0e-6_dp
  end do
  write(*,'(a,f10.7)') 'max error vs exact', maxval(abs(u - exact))
  write(*,'(a,l2)') 'error is O(h^2):', maxval(abs(u - exact)) < 2.0_dp * h * h * pi**2
  write(*,'(a,i0)') 'smoothing calls ', smooth_calls
  write(*,'(a,3f10.6)') 'u at 1/4 1/2 3/4', u(n/4), u(n/2), u(3*n/4)
end program poisson_multigrid
