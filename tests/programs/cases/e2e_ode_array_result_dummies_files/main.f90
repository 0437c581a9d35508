module ode_callbacks
  implicit none
contains
  subroutine report(t, y)
    double precision, intent(in) :: t, y(:)
    write(*,'(2x,a,f6.2,a,2f10.4)') 't=', t, ' y=', y
  end subroutine report
  double precision function gauss(x)
    double precision, intent(in) :: x
    gauss = exp(-x*x/2) / sqrt(2*acos(-1.0d0))
  end function gauss
end module ode_callbacks

program ode_demo
  use ode_solvers
  use ode_callbacks
  implicit none
  interface
    function lotka(t, y) result(dy)
      double precision, intent(in) :: t, y(:)
      double precision :: dy(size(y))
    end function lotka
    function oscillator(t, y) result(dy)
      double precision, intent(in) :: t, y(:)
      double precision :: dy(size(y))
    end function oscillator
  end interface
  external decay
  intrinsic dexp, dsin
  real(dp) :: y2(2), y6(6), e0, e1, y1(1), exact
  integer :: n

  y2 = (/ 10.0_dp, 10.0_dp /)
  write(*,'(a)') 'predator-prey:'
  call integrate(lotka, 0.0_dp, 20.0_dp, y2, 2000, report)
  write(*,'(a,i0)') 'evaluations: ', nevals

  y6 = (/ 1.0_dp, 1.0_dp, 1.0_dp, 0.0_dp, 0.0_dp, 0.0_dp /)
  e0 = energy(y6)
  call integrate(oscillator, 0.0_dp, 3.14159265358979_dp, y6, 400)
  e1 = energy(y6)
  write(*,'(a,3f10.6)') 'oscillators x:', y6(1:3)
  write(*,'(a,es10.2)') 'relative energy drift:', abs(e1 - e0) / e0

  do n = 10, 1000, 330
    y1 = 1.0_dp
    call euler_old(decay, 0.0_dp, 1.0_dp, y1, n)
    exact = (2*cos(1.0_dp) + sin(1.0_dp)) / 5 + 0.6_dp * exp(-2.0_dp)
    write(*,'(a,i5,f12.8,es11.2)') 'euler n=', n, y1(1), abs(y1(1) - exact)
  end do

  write(*,'(a,f14.10)') 'int exp 0..1 =', simpson(dexp, 0.0_dp, 1.0_dp, 64)
  write(*,'(a,f14.10)') 'int sin 0..pi =', simpson(dsin, 0.0_dp, acos(-1.0_dp), 64)
  write(*,'(a,f14.10)') 'int gauss -3..3 =', simpson(gauss, -3.0_dp, 3.0_dp, 128)
contains
  real(dp) function energy(y)
    real(dp), intent(in) :: y(:)
    integer :: k, m
    m = size(y) / 2
    energy = 0.0_dp
    do k = 1, m
      energy = energy + 0.5_dp * (y(m+k)**2 + k*k * y(k)**2)
    end do
  end function energy
end program ode_demo
