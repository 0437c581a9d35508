program ode_driver
  use ode_lib
  use models
  implicit none
  type(stats) :: st
  real(wp) :: y2(2), y5(5), h
  integer :: i
  y2 = (/ 2.0_wp, 0.0_wp /)
  call integrate(vdp, 0.0_wp, 10.0_wp, y2, 1.0e-8_wp, st, watch)
  write(*,'(a,2f12.6)') 'van der Pol y(10)  :', y2
  write(*,'(a,l2,i6)') 'steps plausible    :', st%accepted > 50 .and. st%accepted < 5000, nmon - st%accepted
  write(*,'(a,f10.5)') 'max y seen         :', ymax_seen
  y2 = (/ 10.0_wp, 10.0_wp /)
  call integrate(lotka, 0.0_wp, 5.0_wp, y2, 1.0e-9_wp, st)
  write(*,'(a,2f12.6)') 'Lotka-Volterra y(5):', y2
  write(*,'(a,l2)') 'invariant drift    :', 1.0e-6_wp > abs(invariant(y2) - invariant((/ 10.0_wp, 10.0_wp /)))
  y5 = 0.0_wp
  y5(1) = 1000.0_wp
  call integrate(decay_chain, 0.0_wp, 3.0_wp, y5, 1.0e-10_wp, st)
  write(*,'(a,5f10.4)') 'decay chain        :', y5
  write(*,'(a,f12.6)') 'mass conserved     :', sum(y5)
  write(*,'(a,f12.6)') 'exact first        :', 1000.0_wp * exp(-3.0_wp)
  write(*,'(a,2l2)') 'interfaces         :', rhs_interface_check(vdp, 2), rhs_interface_check(decay_chain, 7)
  mu = 0.0_wp
  y2 = (/ 1.0_wp, 0.0_wp /)
  call integrate(vdp, 0.0_wp, 2.0_wp * acos(-1.0_wp), y2, 1.0e-10_wp, st)
  write(*,'(a,f12.7,l2)') 'harmonic full turn :', y2(1), abs(y2(2)) < 1.0e-6_wp
contains
  real(wp) function invariant(y)
    real(wp), intent(in) :: y(2)
    invariant = delta*y(1) - gamma*log(y(1)) + beta*y(2) - alpha*log(y(2))
  end function invariant
end program ode_driver
