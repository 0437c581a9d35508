module ode_solvers
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, save :: nevals = 0
contains
  subroutine rk4_step(f, t, y, h)
    interface
      function f(t, y) result(dy)
        double precision, intent(in) :: t, y(:)
        double precision :: dy(size(y))
      end function f
    end interface
    real(dp), intent(in) :: t, h
    real(dp), intent(inout) :: y(:)
    real(dp), dimension(size(y)) :: k1, k2, k3, k4
    k1 = f(t, y)
    k2 = f(t + h/2, y + h/2*k1)
    k3 = f(t + h/2, y + h/2*k2)
    k4 = f(t + h, y + h*k3)
    y = y + h/6 * (k1 + 2*k2 + 2*k3 + k4)
    nevals = nevals + 4
  end subroutine rk4_step

  subroutine integrate(f, t0, t1, y, nsteps, tracer)
    interface
      function f(t, y) result(dy)
        double precision, intent(in) :: t, y(:)
        double precision :: dy(size(y))
      end function f
      subroutine tracer(t, y)
        double precision, intent(in) :: t, y(:)
      end subroutine tracer
    end interface
    optional :: tracer
    real(dp), intent(in) :: t0, t1
    real(dp), intent(inout) :: y(:)
    integer, intent(in) :: nsteps
    integer :: i
    real(dp) :: h, t
    h = (t1 - t0) / nsteps
    t = t0
    do i = 1, nsteps
      call rk4_step(f, t, y, h)
      t = t0 + i * h
      if (present(tracer)) then
        if (mod(i, nsteps/4) == 0) call tracer(t, y)
      end if
    end do
  end subroutine integrate

  ! scalar form for old-style right-hand sides
  subroutine euler_old(g, t0, t1, y, n)
    external g
    real(dp), intent(in) :: t0, t1
    real(dp), intent(inout) :: y(*)
    integer, intent(in) :: n
    real(dp) :: dy(1), t, h
    integer :: i
    h = (t1 - t0) / n
    t = t0
    do i = 1, n
      call g(t, y, dy)
      y(1) = y(1) + h * dy(1)
      t = t + h
    end do
  end subroutine euler_old

  ! integral of a scalar function by Simpson's rule
  real(dp) function simpson(g, a, b, n)
    interface
      double precision function g(x)
        double precision, intent(in) :: x
      end function g
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    integer :: i
    real(dp) :: h
    h = (b - a) / n
    simpson = g(a) + g(b)
    do i = 1, n - 1
      simpson = simpson + merge(4.0_dp, 2.0_dp, mod(i,2) == 1) * g(a + i*h)
    end do
    simpson = simpson * h / 3
  end function simpson
end module ode_solvers
