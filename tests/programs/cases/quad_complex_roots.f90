! Newton iteration in REAL(16) and REAL(8), Durand-Kerner roots of a
! polynomial in COMPLEX(8), printed with E, ES, EN, G and F editing.
module poly_tools
  implicit none
  integer, parameter :: qp = selected_real_kind(30)
  integer, parameter :: dp = kind(1d0)
contains
  pure function horner(c, z) result(p)
    complex(dp), intent(in) :: c(:), z
    complex(dp) :: p
    integer :: i
    p = c(1)
    do i = 2, size(c)
      p = p * z + c(i)
    end do
  end function horner

  subroutine durand_kerner(c, roots, iters)
    complex(dp), intent(in) :: c(:)
    complex(dp), intent(out) :: roots(:)
    integer, intent(out) :: iters
    complex(dp) :: denom, delta, cm(size(c))
    real(dp) :: change
    integer :: n, i, j, it
    n = size(c) - 1
    cm = c / c(1)
    do i = 1, n
      roots(i) = (0.4d0, 0.9d0) ** (i - 1)
    end do
    do it = 1, 500
      change = 0d0
      do i = 1, n
        denom = (1d0, 0d0)
        do j = 1, n
          if (j /= i) denom = denom * (roots(i) - roots(j))
        end do
        delta = horner(cm, roots(i)) / denom
        roots(i) = roots(i) - delta
        change = max(change, abs(delta))
      end do
      if (change < 1d-14) exit
    end do
    iters = min(it, 500)
  end subroutine durand_kerner

  subroutine sort_roots(r)
    complex(dp), intent(inout) :: r(:)
    complex(dp) :: t
    integer :: i, j
    do i = 2, size(r)
      t = r(i)
      j = i - 1
      do while (j >= 1)
        if (real(r(j)) < real(t) - 1d-9 .or. &
            (abs(real(r(j)) - real(t)) <= 1d-9 .and. aimag(r(j)) <= aimag(t))) exit
        r(j + 1) = r(j)
        j = j - 1
      end do
      r(j + 1) = t
    end do
  end subroutine sort_roots
end module poly_tools

program quad_complex_roots
  use poly_tools
  implicit none
  real(qp) :: x, fx, q2, qe
  real(dp) :: xd
  complex(dp) :: c(6), roots(5), z, w
  integer :: it, i, n
  real(qp), parameter :: two = 2.0_qp

  write (*, '(a,i3,i5,i4)') 'qp kind/digits/range:', qp, digits(1.0_qp), range(1.0_qp)
  write (*, '(a,i3)') 'qp precision:', precision(1.0_qp)

  ! Newton for sqrt(2) in REAL(16)
  x = 1.0_qp
  do it = 1, 50
    fx = x * x - two
    if (abs(fx) < 1.0e-32_qp) exit
    x = x - fx / (two * x)
  end do
  q2 = sqrt(two)
  write (*, '(a,f38.33)') 'newton sqrt2 q:', x
  write (*, '(a,es42.33e3)') 'intrinsic sqrt2:', q2
  write (*, '(a,l2)') 'agree to 1e-32:', abs(x - q2) < 1.0e-32_qp
  ! cube root of 10 by Newton
  x = 2.0_qp
  do it = 1, 60
    fx = x**3 - 10.0_qp
    x = x - fx / (3.0_qp * x * x)
  end do
  write (*, '(a,e40.32)') 'cbrt10 E:', x
  write (*, '(a,en40.30)') 'cbrt10 EN:', x * 1000.0_qp
  write (*, '(a,g40.30)') 'cbrt10 G:', x
  qe = exp(1.0_qp)
  write (*, '(a,f36.32)') 'e q:', qe
  write (*, '(a,es20.10)') 'e q short:', qe
  write (*, '(a,f10.3,f6.1,f4.0)') 'e q narrow:', qe, qe, qe

  ! REAL(8) Newton for x = cos(x)
  xd = 1d0
  do it = 1, 100
    xd = xd - (xd - cos(xd)) / (1d0 + sin(xd))
  end do
  write (*, '(a,f20.15,es24.15,g24.15)') 'dottie:', xd, xd, xd
  write (*, '(a,en22.12,e22.12e3)') 'dottie EN/E:', xd * 1d-5, xd * 1d200

  ! (z-1)(z+2)(z-3)(z^2+1) = z^5 - 2 z^4 - 4 z^3 + 4 z^2 - 5 z + 6
  c = (/ (1d0,0d0), (-2d0,0d0), (-4d0,0d0), (4d0,0d0), (-5d0,0d0), (6d0,0d0) /)
  call durand_kerner(c, roots, it)
  call sort_roots(roots)
  write (*, '(a,l2)') 'converged:', it < 500
  do i = 1, 5
    z = roots(i)
    if (abs(real(z)) < 1d-12) z = cmplx(0d0, aimag(z), dp)
    if (abs(aimag(z)) < 1d-12) z = cmplx(real(z), 0d0, dp)
    write (*, '(a,i1,a,2f12.8,a,es10.2)') 'root ', i, ':', z, ' |p|<', &
      max(abs(horner(c, roots(i))), 1d-10)
  end do

  ! complex arithmetic and editing
  z = (3d0, 4d0)
  w = sqrt(z)
  write (*, '(a,2f14.10)') 'sqrt(3+4i):', w
  write (*, '(a,2es18.9)') 'exp(i pi/3):', exp(cmplx(0d0, acos(-1d0) / 3d0, dp))
  write (*, '(a,2g16.8)') 'log(-1):', log(cmplx(-1d0, 0d0, dp))
  write (*, '(a,f8.4,a,f8.4)') 'abs, arg:', abs(z), ' ', atan2(aimag(z), real(z))
  write (*, '(a,2f10.5)') 'z**2.5:', z ** 2.5d0
  write (*, '(a,2f10.5)') '1/z:', 1d0 / z
  n = 0
  do i = 1, 5
    if (abs(roots(i) ** 5 - 2 * roots(i) ** 4 - 4 * roots(i) ** 3 + 4 * roots(i) ** 2 &
            - 5 * roots(i) + 6) < 1d-9) n = n + 1
  end do
  write (*, '(a,i2)') 'roots satisfying p:', n
  ! G editing across magnitudes
  do i = -3, 6, 3
    xd = 1.2345678d0 * 10d0 ** i
    write (*, '(g14.6,1x,g10.3,1x,e12.4e1,1x,en14.4)') xd, xd, xd, xd
  end do
  write (*, '(3es12.3)') 0d0, -0d0 + 1d-300, huge(1d0)
  write (*, '(g12.4,g12.4)') 0d0, 1d100
end program quad_complex_roots
