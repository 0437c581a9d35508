module fv_m
  implicit none
  integer, parameter :: wp = selected_real_kind(12)
contains
  elemental real(wp) function minmod(a, b)
    real(wp), intent(in) :: a, b
    minmod = 0.5_wp*(sign(1.0_wp, a) + sign(1.0_wp, b))*min(abs(a), abs(b))
  end function minmod

  subroutine step_muscl(u, c)
    real(wp), intent(inout) :: u(:)
    real(wp), intent(in) :: c
    real(wp), dimension(size(u)) :: s, flux, ustar
    s = minmod(u - cshift(u, -1), cshift(u, 1) - u)
    flux = c*(u + 0.5_wp*(1.0_wp - c)*s)
    ustar = u - (flux - cshift(flux, -1))
    u = ustar
  end subroutine step_muscl

  subroutine step_upwind(u, c)
    real(wp), intent(inout) :: u(:)
    real(wp), intent(in) :: c
    u = u - c*(u - cshift(u, -1))
  end subroutine step_upwind

  subroutine step_lax_wendroff(u, c)
    real(wp), intent(inout) :: u(:)
    real(wp), intent(in) :: c
    real(wp) :: up(size(u)), um(size(u))
    up = eoshift(u, 1, boundary=u(1))
    um = eoshift(u, -1, boundary=u(size(u)))
    u = u - 0.5_wp*c*(up - um) + 0.5_wp*c*c*(up - 2.0_wp*u + um)
  end subroutine step_lax_wendroff

  real(wp) function total_variation(u)
    real(wp), intent(in) :: u(:)
    total_variation = sum(abs(u - cshift(u, 1)))
  end function total_variation
end module fv_m

program advection
  use fv_m
  implicit none
  integer, parameter :: n = 100
  real(wp) :: u0(n), u1(n), u2(n), u3(n), x(n), c, mass0
  integer :: i, nsteps, scheme
  x = (/ ((i - 0.5_wp)/n, i = 1, n) /)
  where (x > 0.2_wp .and. x < 0.4_wp)
    u0 = 1.0_wp
  elsewhere
    u0 = 0.0_wp
  end where
  u0 = u0 + exp(-200.0_wp*(x - 0.7_wp)**2)
  mass0 = sum(u0)/n
  c = 0.5_wp
  nsteps = nint(real(n, wp)/c)
  u1 = u0; u2 = u0; u3 = u0
  do i = 1, nsteps
    call step_upwind(u1, c)
    call step_muscl(u2, c)
    call step_lax_wendroff(u3, c)
  end do
  write (*, '(a, f12.8)') 'initial mass:', mass0
  do scheme = 1, 3
    select case (scheme)
    case (1)
      call report('upwind', u1)
    case (2)
      call report('muscl ', u2)
    case (3)
      call report('lax-w ', u3)
    end select
  end do
  write (*, '(a, l2)') 'muscl tvd:', total_variation(u2) <= total_variation(u0) + 1.0e-12_wp
  write (*, '(a, l2)') 'lw oscillates:', minval(u3) < -1.0e-3_wp
contains
  subroutine report(name, u)
    character(len=*), intent(in) :: name
    real(wp), intent(in) :: u(:)
    write (*, '(a6, a, f10.6, a, f8.4, a, f8.4, a, f8.4, a, i4)') name, ' mass err', &
        abs(sum(u)/n - mass0)*1.0e6_wp, ' min', minval(u), ' max', maxval(u), &
        ' l1', sum(abs(u - u0))/n, ' peak at', maxloc(u, dim=1)
  end subroutine report
end program advection
