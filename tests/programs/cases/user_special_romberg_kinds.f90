! Bessel J0 and J3 by an elemental series and by a Romberg integral of a
! module function passed as an actual argument (the trapezoid sums add an
! implied-DO constructor of its values to a scalar), then REAL(4), REAL(8)
! and COMPLEX(8) elemental and inquiry intrinsics at edge values.
module kinds
  implicit none
  integer, parameter :: sp = selected_real_kind(6), dp = selected_real_kind(15)
end module
module funcs
  use kinds
  implicit none
  private
  public :: bessel_series, romberg, integrand, dp, sp
contains
  elemental real(dp) function bessel_series(x, n)
    real(dp), intent(in) :: x
    integer, intent(in) :: n
    real(dp) :: term
    integer :: k
    term = (x / 2)**n
    do k = 1, n
      term = term / k
    end do
    bessel_series = term
    do k = 1, 60
      term = -term * (x / 2)**2 / (k * (k + n))
      bessel_series = bessel_series + term
      if (abs(term) < epsilon(x) * abs(bessel_series)) exit
    end do
  end function
  real(dp) function integrand(t)
    real(dp), intent(in) :: t
    integrand = cos(3 * t - 2.5_dp * sin(t))
  end function
  function romberg(f, a, b, tol, levels) result(r)
    interface
      function f(x) result(y)
        use kinds, only: dp
        real(dp), intent(in) :: x
        real(dp) :: y
      end function
    end interface
    real(dp), intent(in) :: a, b
    real(dp), intent(in), optional :: tol
    integer, intent(out), optional :: levels
    real(dp) :: r, t(0:20, 0:20), h, eps
    integer :: i, j, m
    eps = 1.0e-12_dp
    if (present(tol)) eps = tol
    h = b - a
    t(0, 0) = h / 2 * (f(a) + f(b))
    do i = 1, 20
      h = h / 2
      m = 2**(i - 1)
      t(i, 0) = t(i - 1, 0) / 2 + h * sum((/ (f(a + (2 * j - 1) * h), j = 1, m) /))
      do j = 1, i
        t(i, j) = t(i, j - 1) + (t(i, j - 1) - t(i - 1, j - 1)) / (4**j - 1)
      end do
      if (abs(t(i, i) - t(i - 1, i - 1)) < eps * abs(t(i, i))) exit
    end do
    r = t(min(i, 20), min(i, 20))
    if (present(levels)) levels = min(i, 20)
  end function
end module

program special
  use funcs
  implicit none
  real(dp), parameter :: pi = 3.14159265358979323846_dp
  real(dp) :: x(7), j3(7), q
  real(sp) :: s
  integer :: lev, i
  x = (/ 0.0_dp, 0.5_dp, 1.0_dp, 2.5_dp, 5.0_dp, 7.5_dp, 10.0_dp /)
  j3 = bessel_series(x, 3)
  write(*,'(7es14.6)') j3
  write(*,'(7f10.6)') bessel_series(x, 0)
  q = romberg(integrand, 0.0_dp, pi, levels=lev) / pi
  write(*,'(a,f16.12,i4)') 'J3(2.5) by integral ', q, lev
  write(*,'(a,l2)') 'agrees with the series ', abs(q - j3(4)) < 1.0e-13_dp
  write(*,'(a,f16.12)') 'coarse ', romberg(integrand, 0.0_dp, pi, tol=1.0e-4_dp) / pi
  ! elemental intrinsics on edge values
  write(*,'(6f8.2)') anint((/ -2.5_dp, -1.5_dp, -0.5_dp, 0.5_dp, 1.5_dp, 2.5_dp /))
  write(*,'(6i5)') nint((/ -2.5_dp, -1.5_dp, -0.5_dp, 0.5_dp, 1.5_dp, 2.5_dp /))
  write(*,'(6i5)') floor((/ -2.5_dp, -1.0_dp, -0.5_dp, 0.5_dp, 1.0_dp, 2.5_dp /)), &
                   ceiling((/ -2.5_dp, -1.0_dp, -0.5_dp, 0.5_dp, 1.0_dp, 2.5_dp /))
  write(*,'(4f10.4)') modulo(-7.5_dp, 2.0_dp), mod(-7.5_dp, 2.0_dp), modulo(7.5_dp, -2.0_dp), sign(3.0_dp, -0.0_dp)
  write(*,'(4f10.4)') dim(3.0_dp, 5.0_dp), dim(5.0_dp, 3.0_dp), aint(-3.7_dp), atan2(-1.0_dp, -1.0_dp)
  write(*,'(3i6,2f12.8)') exponent(1000.0_dp), exponent(0.1_dp), exponent(1.0_sp), fraction(1000.0_dp), fraction(-0.1_dp)
  write(*,'(3es24.16)') spacing(1.0_dp), nearest(1.0_dp, -1.0_dp), rrspacing(3.0_dp)
  write(*,'(3es24.16)') scale(1.5_dp, 10), set_exponent(10.0_dp, 2), epsilon(1.0_dp)
  write(*,'(3es15.7)') spacing(1.0_sp), nearest(1.0_sp, 1.0_sp), tiny(1.0_sp)
  write(*,'(2i5,2i12)') digits(1.0_dp), digits(1.0_sp), range(1.0_dp), precision(1.0_sp)
  write(*,'(4f14.9)') sinh(1.5_dp), cosh(-1.5_dp), tanh(20.0_dp), log10(12345.0_dp)
  write(*,'(4f14.9)') acos(-0.5_dp), asin(0.3_dp), atan(1.0e10_dp), dprod(1.1_sp, 2.2_sp)
  s = 1.0_sp / 3
  write(*,'(f12.9,es16.8,g14.6)') s, real(s, dp), s
  write(*,'(g12.4,g12.4,g12.4,g12.4)') 0.0001234_dp, 12.5_dp, 123456.0_dp, 1.0e10_dp
  write(*,'(en14.4,es14.4,e14.4)') 0.001234_dp, 0.001234_dp, 0.001234_dp
  write(*,'(3f10.5)') (cmplx(1.0_dp, 2.0_dp, dp))**(0.5_dp, 0.25_dp), sqrt((-4.0_dp, 0.0_dp))
  write(*,'(4f10.5)') log((-1.0_dp, 1.0_dp)), exp((0.0_dp, 1.0_dp) * pi / 3)
  write(*,'(4f10.5)') (2.0_dp, 3.0_dp)**3, (1.0_dp, 1.0_dp)**(-2)
  write(*,'(4f10.5)') sin((1.0_dp, 1.0_dp)), cos((1.0_dp, -1.0_dp))
  write(*,'(2f10.5,f10.5)') conjg((3.0_dp, 4.0_dp)) / (1.0_dp, 2.0_dp), abs((3.0_dp, 4.0_dp))
  do i = 1, 3
    write(*,'(i2,f22.17)') i, 1.0_dp + 10.0_dp**(-5 * i)
  end do
end program
