module nwt_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, parameter :: qp = selected_real_kind(30)
contains
  function sqrt_newton8(a) result(x)
    real(dp), intent(in) :: a
    real(dp) :: x, xo
    integer :: it
    x = a
    do it = 1, 100
      xo = x
      x = 0.5_dp * (x + a / x)
      if (abs(x - xo) <= 4.0_dp * epsilon(x) * abs(x)) exit
    end do
  end function
  function sqrt_newton16(a) result(x)
    real(qp), intent(in) :: a
    real(qp) :: x, xo
    integer :: it
    x = a
    do it = 1, 200
      xo = x
      x = 0.5_qp * (x + a / x)
      if (abs(x - xo) <= 4.0_qp * epsilon(x) * abs(x)) exit
    end do
  end function
  function cbrt16(a, iters) result(x)
    real(qp), intent(in) :: a
    integer, intent(out) :: iters
    real(qp) :: x, dx
    x = 1.0_qp
    iters = 0
    do
      iters = iters + 1
      dx = (x**3 - a) / (3.0_qp * x * x)
      x = x - dx
      if (abs(dx) < 1.0e-30_qp * abs(x) .or. iters > 200) exit
    end do
  end function
  ! Newton on a polynomial given by coefficients, Horner with derivative
  subroutine polyroot(c, x, nit)
    real(dp), intent(in) :: c(0:)
    real(dp), intent(inout) :: x
    integer, intent(out) :: nit
    real(dp) :: p, dp1, dx
    integer :: i, n
    n = ubound(c, 1)
    do nit = 1, 60
      p = c(n); dp1 = 0.0_dp
      do i = n - 1, 0, -1
        dp1 = dp1 * x + p
        p = p * x + c(i)
      end do
      dx = p / dp1
      x = x - dx
      if (abs(dx) < 1.0d-14 * max(1.0_dp, abs(x))) exit
    end do
  end subroutine
end module

program user_num_newton
  use nwt_mod
  implicit none
  real(dp) :: r8, x
  real(qp) :: r16, t
  integer :: k, nit
  real(dp) :: c(0:3)
  do k = 2, 7
    r8 = sqrt_newton8(real(k, dp))
    write (*, '(i3, es25.16, l2)') k, r8, abs(r8*r8 - k) < 1.0d-14
  end do
  r16 = sqrt_newton16(2.0_qp)
  write (*, '(a, f40.33)') 'sqrt2 q ', r16
  write (*, '(a, es42.33)') 'sqrt2 q ', r16
  write (*, '(a, es12.3e4)') 'resid  ', r16*r16 - 2.0_qp
  r16 = sqrt_newton16(10.0_qp)
  write (*, '(a, e44.34)') 'sqrt10 ', r16
  t = cbrt16(27.0_qp, nit)
  write (*, '(a, f38.32, i4)') 'cbrt27 ', t, nit
  t = cbrt16(2.0_qp, nit)
  write (*, '(a, f38.32, i4)') 'cbrt2  ', t, nit
  ! (x-1)(x-2)(x-3) = x^3 - 6x^2 + 11x - 6
  c = (/ -6.0_dp, 11.0_dp, -6.0_dp, 1.0_dp /)
  x = 0.0_dp
  call polyroot(c, x, nit)
  write (*, '(a, f20.15, i4)') 'root a ', x, nit
  x = 3.7_dp
  call polyroot(c, x, nit)
  write (*, '(a, f20.15, i4)') 'root b ', x, nit
  ! x^3 - 2x - 5 (Wallis)
  c = (/ -5.0_dp, -2.0_dp, 0.0_dp, 1.0_dp /)
  x = 2.0_dp
  call polyroot(c, x, nit)
  write (*, '(a, f22.17, i4)') 'wallis ', x, nit
  write (*, '(a, d24.16)') 'wallis ', x
  write (*, '(a, g24.16)') 'wallis ', x
end program
