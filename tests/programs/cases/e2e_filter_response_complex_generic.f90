module filters
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: pi = 3.141592653589793_dp
  interface response
    module procedure response_real, response_cmplx
  end interface
contains
  ! H(z) = sum b_k z^-k / sum a_k z^-k at z = exp(i w)
  function response_cmplx(b, a, z) result(h)
    real(dp), intent(in) :: b(0:), a(0:)
    complex(dp), intent(in) :: z
    complex(dp) :: h, num, den, zi
    integer :: k
    zi = 1.0_dp / z
    num = (0.0_dp, 0.0_dp); den = (0.0_dp, 0.0_dp)
    do k = ubound(b, 1), 0, -1
      num = num * zi + b(k)
    end do
    do k = ubound(a, 1), 0, -1
      den = den * zi + a(k)
    end do
    h = num / den
  end function response_cmplx
  function response_real(b, a, w) result(h)
    real(dp), intent(in) :: b(0:), a(0:), w
    complex(dp) :: h
    h = response_cmplx(b, a, exp(cmplx(0.0_dp, w, dp)))
  end function response_real
  subroutine apply(b, a, x, y)
    real(dp), intent(in) :: b(0:), a(0:), x(:)
    real(dp), intent(out) :: y(:)
    integer :: n, k
    do n = 1, size(x)
      y(n) = 0
      do k = 0, ubound(b, 1)
        if (n - k >= 1) y(n) = y(n) + b(k) * x(n - k)
      end do
      do k = 1, ubound(a, 1)
        if (n - k >= 1) y(n) = y(n) - a(k) * y(n - k)
      end do
      y(n) = y(n) / a(0)
    end do
  end subroutine apply
  subroutine dft(x, xf)
    real(dp), intent(in) :: x(0:)
    complex(dp), intent(out) :: xf(0:)
    integer :: k, n, m
    m = size(x)
    do k = 0, m - 1
      xf(k) = sum(x * exp(cmplx(0.0_dp, -2 * pi * k * (/ (n, n = 0, m - 1) /) / m, dp)))
    end do
  end subroutine dft
end module filters

program filter_design
  use filters
  implicit none
  real(dp) :: b(0:2), a(0:2), w, x(64), y(64), r, theta, q
  complex(dp) :: h, poles(2), xf(0:63)
  integer :: k, peak
  complex :: zs
  real :: rs

  ! a two-pole resonator
  r = 0.9_dp; theta = pi / 4
  a = (/ 1.0_dp, -2 * r * cos(theta), r * r /)
  b = (/ 1.0_dp - r, 0.0_dp, 0.0_dp /)
  poles(1) = r * exp(cmplx(0.0_dp, theta, dp))
  poles(2) = conjg(poles(1))
  write(*,'(a,4f10.6)') 'poles', poles
  write(*,'(a,2f10.6)') 'pole product', poles(1) * poles(2)
  write(*,'(a,2f10.6)') 'pole sum', poles(1) + poles(2)
  do k = 0, 8
    w = k * pi / 8
    h = response(b, a, w)
    write(*,'(f7.4,3f11.6)') w, abs(h), atan2(aimag(h), real(h)), 20 * log10(abs(h))
  end do
  h = response(b, a, exp(cmplx(0.0_dp, theta, dp)))
  write(*,'(a,f10.6)') 'gain at resonance', abs(h)

  x = 0; x(1) = 1
  call apply(b, a, x, y)
  write(*,'(a,6f10.6)') 'impulse', y(1:6)
  write(*,'(a,es12.4)') 'tail', abs(y(64))
  do k = 1, 64
    x(k) = cos(theta * (k - 1)) + 0.5_dp * cos(3 * theta * (k - 1))
  end do
  call dft(x, xf)
  peak = maxloc(abs(xf(0:31)), dim=1) - 1
  write(*,'(a,i3,f10.4)') 'dft peak', peak, abs(xf(peak))
  write(*,'(a,4f9.4)') 'bins 8 and 24', abs(xf(8)), abs(xf(24)), real(xf(8)), aimag(xf(24)) + 0.0_dp
  q = sum(abs(xf)**2) / 64
  write(*,'(a,2f12.6)') 'parseval', q, sum(x**2)

  zs = (1.0, -1.0)
  rs = abs(zs)
  write(*,'(a,2f9.5,f9.5)') 'single', sqrt(zs), rs
  write(*,'(a,2f9.5)') 'log', log(zs)
  write(*,'(a,2f9.5)') 'power', zs ** 3
  write(*,'(a,2f9.5)') 'cpow', zs ** (0.5, 0.0)
  write(*,'(a,2f9.5)') 'mixed', zs * 2.0_dp
  write(*,'(a,2f9.5)') 'int pow neg', zs ** (-3)
end program filter_design
