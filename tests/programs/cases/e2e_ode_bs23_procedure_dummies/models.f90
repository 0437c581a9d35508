module models
  use kinds
  implicit none
  real(wp) :: mu = 0.5_wp
  real(wp) :: alpha = 1.1_wp, beta = 0.4_wp, delta = 0.1_wp, gamma = 0.4_wp
  integer :: nmon = 0
  real(wp) :: ymax_seen = -huge(1.0_wp)
contains
  function vdp(t, y) result(dy)
    real(wp), intent(in) :: t, y(:)
    real(wp) :: dy(size(y))
    dy(1) = y(2)
    dy(2) = mu * (1.0_wp - y(1)**2) * y(2) - y(1) + 0.0_wp * t
  end function vdp
  function lotka(t, y) result(dy)
    real(wp), intent(in) :: t, y(:)
    real(wp) :: dy(size(y))
    dy = (/ alpha*y(1) - beta*y(1)*y(2), delta*y(1)*y(2) - gamma*y(2) /) + 0.0_wp * t
  end function lotka
  function decay_chain(t, y) result(dy)
    real(wp), intent(in) :: t, y(:)
    real(wp) :: dy(size(y))
    real(wp) :: lam(size(y))
    integer :: i
    lam = (/ (1.0_wp / i, i = 1, size(y)) /)
    lam(size(y)) = 0.0_wp
    dy = -lam * y + eoshift(lam * y, -1) + 0.0_wp * t
  end function decay_chain
  subroutine watch(t, y)
    real(wp), intent(in) :: t, y(:)
    nmon = nmon + 1
    ymax_seen = max(ymax_seen, maxval(y))
    if (t < 0.0_wp) print *, 'never'
  end subroutine watch
end module models
