program rk_main
  use rk_mod
  implicit none
  external decay, oscill, lorenz, show
  real(wp), external :: gauss
  real(wp) :: y1(1), y2(2), y3(3), omega, e0, e1
  common /osc/ omega
  integer :: nst
  y1 = 1.0_wp
  call integrate(decay, 0.0_wp, 2.0_wp, y1, 40, 1, show)
  write (*, '(a,es14.6)') 'decay err', abs(y1(1) - exp(-1.0_wp))
  omega = 2.0_wp
  do nst = 50, 200, 150
     y2 = (/ 1.0_wp, 0.0_wp /)
     e0 = 0.5_wp * (y2(2)**2 + omega**2 * y2(1)**2)
     call integrate(oscill, 0.0_wp, 3.14159265358979_wp, y2, nst, 2)
     e1 = 0.5_wp * (y2(2)**2 + omega**2 * y2(1)**2)
     write (*, '(a,i4,a,2f10.6,a,l1)') 'osc n=', nst, ' y=', y2, ' energy kept ', abs(e1-e0) < 1.0e-3_wp
  end do
  y3 = (/ 1.0_wp, 1.0_wp, 1.0_wp /)
  call integrate(lorenz, 0.0_wp, 0.5_wp, y3, 1000, 3, show)
  write (*, '(a,f12.8)') 'quad gauss', quad(gauss, -3.0_wp, 3.0_wp, 600)
  write (*, '(a,f12.8)') 'sqrt(pi)  ', sqrt(4*atan(1.0_wp))
end program rk_main
