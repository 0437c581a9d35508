module roots_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0), qp = selected_real_kind(30)
contains
  ! Durand-Kerner on a monic polynomial, coefficients c(0:n-1)
  subroutine durand_kerner(c, z, nit)
    complex(dp), intent(in) :: c(0:)
    complex(dp), intent(inout) :: z(:)
    integer, intent(out) :: nit
    complex(dp) :: p, d, znew(size(z))
    integer :: i, j, n
    real(dp) :: delta
    n = size(z)
    do nit = 1, 500
      delta = 0.0_dp
      do i = 1, n
        p = (1.0_dp, 0.0_dp)
        do j = n - 1, 0, -1
          p = p * z(i) + c(j)
        end do
        d = (1.0_dp, 0.0_dp)
        do j = 1, n
          if (j /= i) d = d * (z(i) - z(j))
        end do
        znew(i) = z(i) - p / d
        delta = max(delta, abs(znew(i) - z(i)))
      end do
      z = znew
      if (delta < 1.0d-13) exit
    end do
  end subroutine
  ! Bisection in REAL(16) on x**5 - x - 1
  function f16(x) result(y)
    real(qp), intent(in) :: x
    real(qp) :: y
    y = ((x**4) - 1.0_qp) * x - 1.0_qp
  end function
  function bisect16(a0, b0, nit) result(m)
    real(qp), intent(in) :: a0, b0
    integer, intent(out) :: nit
    real(qp) :: a, b, m, fa, fm
    a = a0; b = b0; fa = f16(a)
    nit = 0
    do while (b - a > 4.0_qp * spacing(b))
      nit = nit + 1
      m = a + (b - a) / 2.0_qp
      fm = f16(m)
      if (sign(1.0_qp, fm) == sign(1.0_qp, fa)) then
        a = m; fa = fm
      else
        b = m
      end if
    end do
    m = a + (b - a) / 2.0_qp
  end function
  ! Halley's method in REAL(16) for x**5 - x - 1
  function halley16(x0, nit) result(x)
    real(qp), intent(in) :: x0
    integer, intent(out) :: nit
    real(qp) :: x, f, f1, f2, dx
    x = x0
    do nit = 1, 50
      f = x**5 - x - 1.0_qp
      f1 = 5.0_qp * x**4 - 1.0_qp
      f2 = 20.0_qp * x**3
      dx = 2.0_qp * f * f1 / (2.0_qp * f1 * f1 - f * f2)
      x = x - dx
      if (abs(dx) <= 2.0_qp * epsilon(x) * abs(x)) exit
    end do
  end function
end module

program user_num_roots
  use roots_mod
  implicit none
  complex(dp) :: c(0:3), z(4), t
  real(dp) :: re(4), im(4)
  real(qp) :: r1, r2
  integer :: i, j, nit, nit2, perm
  ! (x^2+1)(x^2-4) = x^4 - 3x^2 - 4
  c = (/ (-4.0_dp, 0.0_dp), (0.0_dp, 0.0_dp), (-3.0_dp, 0.0_dp), (0.0_dp, 0.0_dp) /)
  do i = 1, 4
    z(i) = (0.4_dp, 0.9_dp)**(i - 1)
  end do
  call durand_kerner(c, z, nit)
  ! sort by real part then imaginary part for a stable listing
  do i = 1, 3
    do j = i + 1, 4
      if (real(z(j)) < real(z(i)) - 1.0d-9 .or. &
          (abs(real(z(j)) - real(z(i))) <= 1.0d-9 .and. aimag(z(j)) < aimag(z(i)))) then
        t = z(i); z(i) = z(j); z(j) = t
      end if
    end do
  end do
  re = nint(real(z) * 1.0d9) / 1.0d9
  im = nint(aimag(z) * 1.0d9) / 1.0d9
  write (*, '(a, l2)') 'dk converged ', nit < 500
  do i = 1, 4
    write (*, '(i2, 2f14.9)') i, re(i) + 0.0_dp, im(i) + 0.0_dp
  end do
  r1 = bisect16(1.0_qp, 2.0_qp, nit)
  r2 = halley16(1.5_qp, nit2)
  write (*, '(a, f38.33, i5)') 'bisect ', r1, nit
  write (*, '(a, f38.33, l3)') 'halley ', r2, nit2 < 10
  write (*, '(a, l2)') 'agree  ', abs(r1 - r2) < 1.0e-31_qp
  write (*, '(a, l2)') 'f(r)   ', abs(f16(r2)) < 1.0e-32_qp
  perm = 0
  do i = 1, 4
    if (abs(z(i)**4 - 3.0_dp * z(i)**2 - 4.0_dp) < 1.0d-12) perm = perm + 1
  end do
  write (*, '(a, i2)') 'checks ', perm
end program
