module ode_lib
  use kinds
  implicit none
  private
  public :: wp, stats, integrate, rhs_interface_check
  type stats
    integer :: accepted = 0, rejected = 0, evals = 0, spare = 0
    real(wp) :: hmin = huge(1.0_wp), hmax = 0.0_wp
  end type stats
  real(wp), parameter :: a21 = 0.25_wp, c2 = 0.25_wp
contains
  ! Bogacki-Shampine 3(2) pair with step control
  subroutine bs23_step(f, t, y, h, ynew, err, st)
    interface
      function f(t, y) result(dy)
        use kinds
        real(wp), intent(in) :: t, y(:)
        real(wp) :: dy(size(y))
      end function f
    end interface
    real(wp), intent(in) :: t, y(:), h
    real(wp), intent(out) :: ynew(:), err
    type(stats), intent(inout) :: st
    real(wp), dimension(size(y)) :: k1, k2, k3, k4, z
    k1 = f(t, y)
    k2 = f(t + 0.5_wp*h, y + 0.5_wp*h*k1)
    k3 = f(t + 0.75_wp*h, y + 0.75_wp*h*k2)
    ynew = y + h * (2.0_wp*k1 + 3.0_wp*k2 + 4.0_wp*k3) / 9.0_wp
    k4 = f(t + h, ynew)
    z = y + h * (7.0_wp*k1/24.0_wp + k2/4.0_wp + k3/3.0_wp + k4/8.0_wp)
    err = maxval(abs(ynew - z) / (1.0_wp + abs(ynew)))
    st%evals = st%evals + 4
  end subroutine bs23_step

  subroutine integrate(f, t0, t1, y, tol, st, monitor)
    interface
      function f(t, y) result(dy)
        use kinds
        real(wp), intent(in) :: t, y(:)
        real(wp) :: dy(size(y))
      end function f
      subroutine monitor(t, y)
        use kinds
        real(wp), intent(in) :: t, y(:)
      end subroutine monitor
    end interface
    optional :: monitor
    real(wp), intent(in) :: t0, t1, tol
    real(wp), intent(inout) :: y(:)
    type(stats), intent(out) :: st
    real(wp) :: t, h, err, ynew(size(y))
    t = t0
    h = (t1 - t0) / 100.0_wp
    do while (t < t1)
      if (t + h > t1) h = t1 - t
      call bs23_step(f, t, y, h, ynew, err, st)
      if (err <= tol) then
        t = t + h
        y = ynew
        st%accepted = st%accepted + 1
        st%hmin = min(st%hmin, h)
        st%hmax = max(st%hmax, h)
        if (present(monitor)) call monitor(t, y)
      else
        st%rejected = st%rejected + 1
      end if
      h = h * min(4.0_wp, max(0.2_wp, 0.9_wp * (tol / max(err, 1.0e-16_wp))**(1.0_wp/3.0_wp)))
    end do
  end subroutine integrate

  logical function rhs_interface_check(f, n)
    interface
      function f(t, y) result(dy)
        use kinds
        real(wp), intent(in) :: t, y(:)
        real(wp) :: dy(size(y))
      end function f
    end interface
    integer, intent(in) :: n
    real(wp) :: y(n), d(n)
    y = 1.0_wp
    d = f(0.0_wp, y)
    rhs_interface_check = all(d == d)
  end function rhs_interface_check
end module ode_lib
