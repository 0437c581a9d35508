! Newton's method in REAL(16) and a polynomial root finder in COMPLEX(8):
! square and cube roots and the fixed point of cos x to quadruple
! precision, the roots of a quartic by the Durand-Kerner iteration with
! a Newton polish of each root, and the basins of z**3 = 1. Results are
! printed with E, ES, EN and G editing, never with more digits than
! their precision defines (16 significant digits of a REAL(8) value).
module quad_tools
  implicit none
  integer, parameter :: qp = selected_real_kind(30)
  integer, parameter :: dp = kind(1d0)
contains
  ! y = x**(1/n) for x > 0 by Newton on f(y) = y**n - x.
  subroutine nth_root(x, n, y, iters)
    real(qp), intent(in) :: x
    integer, intent(in) :: n
    real(qp), intent(out) :: y
    integer, intent(out) :: iters
    real(qp) :: dy
    integer :: k
    y = 1.0_qp
    if (x > 1.0_qp) y = x / real(n, qp)
    do k = 1, 100
      dy = (y**n - x) / (real(n, qp) * y**(n - 1))
      y = y - dy
      if (abs(dy) <= 1.0e-30_qp * abs(y)) exit
    end do
    iters = k
  end subroutine nth_root

  ! x, the root of x - cos x, by Newton.
  subroutine dottie(x, iters)
    real(qp), intent(out) :: x
    integer, intent(out) :: iters
    real(qp) :: dx
    integer :: k
    x = 1.0_qp
    do k = 1, 100
      dx = (x - cos(x)) / (1.0_qp + sin(x))
      x = x - dx
      if (abs(dx) <= 1.0e-30_qp) exit
    end do
    iters = k
  end subroutine dottie

  ! p(z) and p'(z) by Horner's rule; c(0) is the leading coefficient.
  subroutine horner(c, z, p, dp_dz)
    complex(dp), intent(in) :: c(0:), z
    complex(dp), intent(out) :: p, dp_dz
    integer :: k
    p = c(0)
    dp_dz = (0.0_dp, 0.0_dp)
    do k = 1, ubound(c, 1)
      dp_dz = dp_dz * z + p
      p = p * z + c(k)
    end do
  end subroutine horner

  ! All roots of the monic polynomial c by Durand-Kerner.
  subroutine durand_kerner(c, roots, sweeps)
    complex(dp), intent(in) :: c(0:)
    complex(dp), intent(out) :: roots(:)
    integer, intent(out) :: sweeps
    complex(dp) :: p, d, denom, w
    real(dp) :: change
    integer :: i, j, n, k
    n = size(roots)
    w = (0.4_dp, 0.9_dp)
    roots(1) = (1.0_dp, 0.0_dp)
    do i = 2, n
      roots(i) = roots(i - 1) * w
    end do
    do k = 1, 500
      change = 0.0_dp
      do i = 1, n
        call horner(c, roots(i), p, d)
        denom = (1.0_dp, 0.0_dp)
        do j = 1, n
          if (j /= i) denom = denom * (roots(i) - roots(j))
        end do
        roots(i) = roots(i) - p / denom
        change = max(change, abs(p / denom))
      end do
      if (change < 1.0e-14_dp) exit
    end do
    sweeps = k
  end subroutine durand_kerner

  ! One root polished by Newton, tiny parts cleared, for printing.
  complex(dp) function polish(c, z) result(r)
    complex(dp), intent(in) :: c(0:), z
    complex(dp) :: p, d
    integer :: k
    r = z
    do k = 1, 3
      call horner(c, r, p, d)
      if (abs(d) > 0.0_dp) r = r - p / d
    end do
    if (abs(real(r)) < 1.0e-12_dp) r = cmplx(0.0_dp, aimag(r), dp)
    if (abs(aimag(r)) < 1.0e-12_dp) r = cmplx(real(r), 0.0_dp, dp)
  end function polish
end module quad_tools

program e2e_quad_newton_roots
  use quad_tools
  implicit none
  real(qp) :: r2, r3, x, err
  real(dp) :: d2
  integer :: it, i, k, n, count(3)
  complex(dp) :: c(0:4), roots(4), z, p, d, one(3)
  character(len=*), parameter :: fq = '(a, es38.28e3)'

  write (*, '(a, i4, a, i6)') 'REAL(16): digits', digits(1.0_qp), &
      ', max exponent', maxexponent(1.0_qp)
  write (*, '(a, es12.4e4)') 'epsilon ', epsilon(1.0_qp)

  call nth_root(2.0_qp, 2, r2, it)
  write (*, fq) 'sqrt(2)   ', r2
  write (*, '(a, i3)') '  Newton steps', it
  err = abs(r2 - sqrt(2.0_qp))
  write (*, '(a, l2)') '  agrees with SQRT to 2 ulp:', err <= 2 * spacing(r2)
  d2 = real(r2, dp)
  write (*, '(a, es24.15e3)') '  as REAL(8)', d2

  call nth_root(10.0_qp, 3, r3, it)
  write (*, fq) 'cbrt(10)  ', r3
  write (*, '(a, e36.28e3)') '  E editing', r3
  write (*, '(a, en40.26e3)') '  EN editing', r3 * 1000.0_qp
  write (*, '(a, i3)') '  Newton steps', it
  write (*, '(a, l2)') '  cube within 4 ulp of 10:', &
      abs(r3**3 - 10.0_qp) <= 4 * spacing(10.0_qp)

  call dottie(x, it)
  write (*, fq) 'x = cos x ', x
  write (*, '(a, i3)') '  Newton steps', it

  ! G editing chooses F or E by magnitude.
  write (*, '(a)') 'G editing of r3 * 10**k'
  do k = -3, 6, 3
    write (*, '(i4, g38.26e3)') k, r3 * 10.0_qp**k
  end do

  ! (z - 1)(z + 2)(z**2 - 2z + 5): roots 1, -2, 1 +- 2i.
  c = (/ (1.0_dp, 0.0_dp), (-1.0_dp, 0.0_dp), (1.0_dp, 0.0_dp), &
         (9.0_dp, 0.0_dp), (-10.0_dp, 0.0_dp) /)
  call durand_kerner(c, roots, it)
  write (*, '(a, l2)') 'Durand-Kerner converged:', it < 500
  do i = 1, 4
    roots(i) = polish(c, roots(i))
  end do
  ! Sorted by real part, then imaginary part.
  do i = 1, 3
    do k = i + 1, 4
      if (real(roots(k)) < real(roots(i)) .or. (real(roots(k)) == real(roots(i)) &
          .and. aimag(roots(k)) < aimag(roots(i)))) then
        z = roots(i)
        roots(i) = roots(k)
        roots(k) = z
      end if
    end do
  end do
  do i = 1, 4
    call horner(c, roots(i), p, d)
    write (*, '(a, i1, a, 2f15.10, a, l2)') 'root ', i, ':', roots(i), &
        '  residual small', abs(p) < 1.0e-10_dp
  end do
  write (*, '(a, 2g16.8)') 'sum of roots', sum(roots)
  write (*, '(a, 2g16.8)') 'product     ', product(roots)

  ! Basins of attraction of z**3 = 1 on a small grid.
  one(1) = (1.0_dp, 0.0_dp)
  one(2) = cmplx(-0.5_dp, sqrt(3.0_dp) / 2.0_dp, dp)
  one(3) = conjg(one(2))
  count = 0
  do i = -4, 4
    do k = -4, 4
      z = cmplx(0.3_dp * i + 0.05_dp, 0.3_dp * k + 0.05_dp, dp)
      do n = 1, 60
        z = z - (z**3 - 1.0_dp) / (3.0_dp * z**2)
      end do
      do n = 1, 3
        if (abs(z - one(n)) < 1.0e-8_dp) count(n) = count(n) + 1
      end do
    end do
  end do
  write (*, '(a, 3i4)') 'basin sizes', count
  write (*, '(a, 2es14.6)') 'second cube root of 1', one(2)
end program e2e_quad_newton_roots
