module rk_mod
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
contains
  subroutine rk4_step(f, t, y, h, n)
    integer, intent(in) :: n
    interface
       subroutine f(t, y, dydt, n)
         integer, parameter :: wk = selected_real_kind(12, 100)
         integer, intent(in) :: n
         real(wk), intent(in) :: t, y(n)
         real(wk), intent(out) :: dydt(n)
       end subroutine f
    end interface
    real(wp), intent(in) :: t, h
    real(wp), intent(inout) :: y(n)
    real(wp) :: k1(n), k2(n), k3(n), k4(n)
    call f(t, y, k1, n)
    call f(t + h/2, y + h/2*k1, k2, n)
    call f(t + h/2, y + h/2*k2, k3, n)
    call f(t + h, y + h*k3, k4, n)
    y = y + h/6 * (k1 + 2*k2 + 2*k3 + k4)
  end subroutine rk4_step

  subroutine integrate(f, t0, t1, y, nsteps, n, monitor)
    integer, intent(in) :: n, nsteps
    external f
    real(wp), intent(in) :: t0, t1
    real(wp), intent(inout) :: y(n)
    interface
       subroutine monitor(t, y, n)
         integer, parameter :: wk = selected_real_kind(12, 100)
         integer, intent(in) :: n
         real(wk), intent(in) :: t, y(n)
       end subroutine monitor
    end interface
    optional :: monitor
    real(wp) :: h, t
    integer :: i
    h = (t1 - t0) / nsteps
    t = t0
    do i = 1, nsteps
       call rk4_step(f, t, y, h, n)
       t = t0 + i*h
       if (present(monitor) .and. mod(i, nsteps/4) == 0) call monitor(t, y, n)
    end do
  end subroutine integrate

  real(wp) function quad(g, a, b, m)
    real(wp), external :: g
    real(wp), intent(in) :: a, b
    integer, intent(in) :: m
    integer :: i
    real(wp) :: h
    h = (b - a) / m
    quad = (g(a) + g(b)) / 2
    do i = 1, m - 1
       quad = quad + g(a + i*h)
    end do
    quad = quad * h
  end function quad
end module rk_mod
