subroutine decay(t, y, dydt, n)
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  integer, intent(in) :: n
  real(wp), intent(in) :: t, y(n)
  real(wp), intent(out) :: dydt(n)
  dydt = -0.5_wp * y + 0.0_wp * t
end subroutine decay

subroutine oscill(t, y, dydt, n)
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  integer, intent(in) :: n
  real(wp), intent(in) :: t, y(n)
  real(wp), intent(out) :: dydt(n)
  real(wp) :: omega
  common /osc/ omega
  dydt(1) = y(2)
  dydt(2) = -omega**2 * y(1) + 0.0_wp * t
end subroutine oscill

subroutine lorenz(t, y, dydt, n)
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  integer, intent(in) :: n
  real(wp), intent(in) :: t, y(n)
  real(wp), intent(out) :: dydt(n)
  dydt(1) = 10.0_wp * (y(2) - y(1))
  dydt(2) = y(1) * (28.0_wp - y(3)) - y(2)
  dydt(3) = y(1) * y(2) - 8.0_wp/3.0_wp * y(3) + 0.0_wp * t
end subroutine lorenz

subroutine show(t, y, n)
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  integer, intent(in) :: n
  real(wp), intent(in) :: t, y(n)
  write (*, '(a,f6.3,a,3f12.7)') '   t=', t, ' y=', y(1:min(n,3))
end subroutine show

real(kind(1.0d0)) function gauss(x)
  real(kind(1.0d0)), intent(in) :: x
  gauss = exp(-x*x)
end function gauss
