module newton_m
  implicit none
  integer, parameter :: dp = selected_real_kind(15, 307)
contains
  subroutine newton_system(f, x, tol, maxit, iters, ok)
    interface
      function f(x) result(y)
        integer, parameter :: k = selected_real_kind(15, 307)
        real(k), intent(in) :: x(:)
        real(k) :: y(size(x))
      end function f
    end interface
    real(dp), intent(inout) :: x(:)
    real(dp), intent(in) :: tol
    integer, intent(in) :: maxit
    integer, intent(out) :: iters
    logical, intent(out) :: ok
    real(dp) :: jac(size(x), size(x)), fx(size(x)), dx(size(x)), xp(size(x)), h
    integer :: j
    ok = .false.
    do iters = 1, maxit
      fx = f(x)
      if (maxval(abs(fx)) < tol) then
        ok = .true.
        return
      end if
      do j = 1, size(x)
        h = 1.0e-7_dp*max(1.0_dp, abs(x(j)))
        xp = x
        xp(j) = xp(j) + h
        jac(:, j) = (f(xp) - fx)/h
      end do
      call gauss_solve(jac, -fx, dx)
      x = x + dx
    end do
  end subroutine newton_system

  subroutine gauss_solve(a, b, x)
    real(dp), intent(in) :: a(:,:), b(:)
    real(dp), intent(out) :: x(:)
    real(dp) :: m(size(b), size(b)+1), row(size(b)+1)
    integer :: n, k, p, i
    n = size(b)
    m(:, 1:n) = a
    m(:, n+1) = b
    do k = 1, n
      p = maxloc(abs(m(k:n, k)), dim=1) + k - 1
      if (p /= k) then
        row = m(k, :); m(k, :) = m(p, :); m(p, :) = row
      end if
      do i = k+1, n
        m(i, k:) = m(i, k:) - m(i, k)/m(k, k)*m(k, k:)
      end do
    end do
    do i = n, 1, -1
      x(i) = (m(i, n+1) - dot_product(m(i, i+1:n), x(i+1:n)))/m(i, i)
    end do
  end subroutine gauss_solve

  function circle_line(x) result(y)
    real(dp), intent(in) :: x(:)
    real(dp) :: y(size(x))
    y(1) = x(1)**2 + x(2)**2 - 4.0_dp
    y(2) = exp(x(1)) + x(2) - 1.0_dp
  end function circle_line
end module newton_m

program numerics
  use newton_m
  implicit none
  real(dp) :: x(2), d, e
  real :: s, sv(6)
  integer :: it, i
  logical :: ok
  complex(dp) :: z
  x = (/ 1.0_dp, -1.5_dp /)
  call newton_system(circle_line, x, 1.0e-12_dp, 50, it, ok)
  write (*, '(a, l2, 2f14.10)') 'newton:', ok, x
  x = (/ -2.0_dp, 1.0_dp /)
  call newton_system(circle_line, x, 1.0e-12_dp, 50, it, ok)
  write (*, '(a, l2, 2f14.10)') 'newton:', ok, x
  d = 1234.5678_dp
  write (*, '(a, i6, f12.8, es14.6)') 'exponent/fraction/scale:', exponent(d), fraction(d), scale(d, -3)
  write (*, '(a, es14.6, es14.6)') 'set_exponent, rrspacing:', set_exponent(d, 2), rrspacing(1.0_dp)
  write (*, '(a, l2, l2, l2)') 'nearest:', nearest(1.0_dp, 1.0_dp) - 1.0_dp == epsilon(1.0_dp), &
      spacing(1.0_dp) == epsilon(1.0_dp), nearest(1.0_dp, -1.0_dp) < 1.0_dp
  write (*, '(a, es12.4, es12.4, es12.4)') 'r4 model:', epsilon(s), tiny(s), huge(s)
  write (*, '(a, es12.4, es12.4)') 'r8 model:', epsilon(d), tiny(d)
  write (*, '(a, 4f8.3)') 'modulo/mod:', modulo(-7.5_dp, 2.0_dp), mod(-7.5_dp, 2.0_dp), &
      modulo(7.5_dp, -2.0_dp), mod(7.5_dp, -2.0_dp)
  write (*, '(a, 4i4)') 'int modulo:', modulo(-7, 3), mod(-7, 3), modulo(7, -3), mod(7, -3)
  sv = (/ -2.5, -1.5, -0.5, 0.5, 1.5, 2.7 /)
  write (*, '(a, 6f6.1)') 'aint:', aint(sv)
  write (*, '(a, 6f6.1)') 'anint:', anint(sv)
  write (*, '(a, 6i4)') 'nint:', nint(sv)
  write (*, '(a, 6i4)') 'ceiling:', ceiling(sv)
  write (*, '(a, 6i4)') 'floor:', floor(sv)
  write (*, '(a, 7f6.1)') 'sign:', sign(sv, -1.0), sign(3.0, sv(4))
  write (*, '(a, 2f6.2, f12.6)') 'dim/dprod:', dim(5.0, 3.5), dim(3.5, 5.0), dprod(1.1, 3.3)
  write (*, '(a, 4f9.5)') 'atan2:', atan2(1.0_dp, -1.0_dp), atan2(-1.0_dp, -1.0_dp), &
      atan2(-0.5_dp, 2.0_dp), atan2(1.0_dp, 0.0_dp)
  write (*, '(a, 3f10.6)') 'hyperbolic:', sinh(0.75_dp), cosh(0.75_dp), tanh(-0.75_dp)
  write (*, '(a, 3f10.6)') 'inverse:', asin(0.3_dp), acos(-0.3_dp), atan(3.0_dp)
  write (*, '(a, 3f10.6)') 'logs:', log10(2000.0_dp), log(0.5_dp), exp(-2.5_dp)
  write (*, '(a, 3i6)') 'int power:', 2**(-1), (-2)**3, 3**(2*3)
  write (*, '(a, 3f12.6)') 'real power:', 2.0_dp**(-3), (-1.5_dp)**3, 1.5_dp**2.5_dp
  z = (1.0_dp, 2.0_dp)**(-2)
  write (*, '(a, 2f10.6)') 'complex power:', z
  z = (1.0_dp, 2.0_dp)**0.5_dp
  write (*, '(a, 2f10.6)') 'complex sqrt power:', z
  z = exp((0.0_dp, 1.0_dp)*acos(-1.0_dp)/3.0_dp)
  write (*, '(a, 2f10.6, f10.6)') 'cis:', z, abs(z)
  e = 0.0_dp
  do i = 1, 1000
    e = e + 1.0_dp/real(i, dp)**2
  end do
  write (*, '(a, f14.10)') 'zeta(2) partial:', e
  write (*, '(a, 2f10.5)') 'mixed:', 1/2 + 1.0/4, real(7/2, dp) + 7/2.0_dp
  write (*, '(a, i12, i12)') 'int conv:', int(2.9e9_dp - 1.0e9_dp), int(-3.99_dp)
  write (*, '(a, 2i4, 2a3)') 'ichar:', ichar('A'), iachar('z'), char(66), achar(99)
  write (*, '(a, i4, i4, i4)') 'bit:', iand(12, 10), ior(12, 10), ieor(12, 10)
  write (*, '(a, i12, i5, i5)') 'shift:', ishft(1, 30), ishftc(6, -1, 4), ibits(1000, 3, 4)
end program numerics
