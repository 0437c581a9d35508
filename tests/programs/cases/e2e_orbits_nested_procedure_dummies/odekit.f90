! Fixed-step integrators for y' = f(t, y) over a system of any size.
module odekit
  use odetypes
  implicit none
  private
  public :: rk4_step, euler_step, integrate
contains
  subroutine rk4_step(f, t, y, h, st)
    interface
      function f(t, y) result(dy)
        use odetypes, only: dp
        real(dp), intent(in) :: t, y(:)
        real(dp) :: dy(size(y))
      end function f
    end interface
    real(dp), intent(in) :: t, h
    real(dp), intent(inout) :: y(:)
    type(stats), intent(inout) :: st
    real(dp), dimension(size(y)) :: k1, k2, k3, k4
    k1 = f(t, y)
    k2 = f(t + h/2, y + h/2*k1)
    k3 = f(t + h/2, y + h/2*k2)
    k4 = f(t + h, y + h*k3)
    y = y + h/6 * (k1 + 2*k2 + 2*k3 + k4)
    st%calls = st%calls + 4
  end subroutine rk4_step
  subroutine euler_step(f, t, y, h, st)
    interface
      function f(t, y) result(dy)
        use odetypes, only: dp
        real(dp), intent(in) :: t, y(:)
        real(dp) :: dy(size(y))
      end function f
    end interface
    real(dp), intent(in) :: t, h
    real(dp), intent(inout) :: y(:)
    type(stats), intent(inout) :: st
    y = y + h * f(t, y)
    st%calls = st%calls + 1
  end subroutine euler_step
  ! Advance from t0 to t1 in n steps; every m-th state goes to trace(:, k)
  ! when trace is present.
  subroutine integrate(step, f, t0, t1, n, y, st, trace, m)
    interface
      subroutine step(f, t, y, h, st)
        use odetypes
        interface
          function f(t, y) result(dy)
            use odetypes, only: dp
            real(dp), intent(in) :: t, y(:)
            real(dp) :: dy(size(y))
          end function f
        end interface
        real(dp), intent(in) :: t, h
        real(dp), intent(inout) :: y(:)
        type(stats), intent(inout) :: st
      end subroutine step
      function f(t, y) result(dy)
        use odetypes, only: dp
        real(dp), intent(in) :: t, y(:)
        real(dp) :: dy(size(y))
      end function f
    end interface
    real(dp), intent(in) :: t0, t1
    integer, intent(in) :: n
    real(dp), intent(inout) :: y(:)
    type(stats), intent(inout) :: st
    real(dp), intent(out), optional :: trace(:, 0:)
    integer, intent(in), optional :: m
    integer :: i, every
    real(dp) :: h, t
    every = 1
    if (present(m)) every = m
    h = (t1 - t0) / n
    t = t0
    if (present(trace)) trace(:, 0) = y
    do i = 1, n
      call step(f, t, y, h, st)
      t = t0 + i*h
      st%steps = st%steps + 1
      if (present(trace) .and. mod(i, every) == 0) trace(:, i/every) = y
    end do
    st%tend = t
  end subroutine integrate
end module odekit
