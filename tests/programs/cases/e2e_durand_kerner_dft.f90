module poly_m
  implicit none
  integer, parameter :: dk = selected_real_kind(14, 100)
  complex(dk), parameter :: iu = (0.0_dk, 1.0_dk)
contains
  pure function horner(c, z) result(p)
    complex(dk), intent(in) :: c(0:), z
    complex(dk) :: p
    integer :: k
    p = c(ubound(c,1))
    do k = ubound(c,1) - 1, 0, -1
      p = p*z + c(k)
    end do
  end function horner

  subroutine durand_kerner(c, roots, iters)
    complex(dk), intent(in) :: c(0:)
    complex(dk), intent(out) :: roots(:)
    integer, intent(out) :: iters
    complex(dk) :: mon(0:size(c)-1), denom, delta
    integer :: n, i, j
    real(dk) :: change
    n = size(c) - 1
    mon = c / c(n)
    do i = 1, n
      roots(i) = (0.4_dk, 0.9_dk)**(i-1)
    end do
    do iters = 1, 500
      change = 0.0_dk
      do i = 1, n
        denom = (1.0_dk, 0.0_dk)
        do j = 1, n
          if (j /= i) denom = denom*(roots(i) - roots(j))
        end do
        delta = horner(mon, roots(i))/denom
        roots(i) = roots(i) - delta
        change = max(change, abs(delta))
      end do
      if (change < 1.0e-14_dk) exit
    end do
  end subroutine durand_kerner

  subroutine sort_roots(r)
    complex(dk), intent(inout) :: r(:)
    integer :: i, j
    complex(dk) :: t
    do i = 2, size(r)
      t = r(i)
      j = i - 1
      do while (j >= 1)
        if (key(r(j)) <= key(t)) exit
        r(j+1) = r(j)
        j = j - 1
      end do
      r(j+1) = t
    end do
  contains
    real(dk) function key(z)
      complex(dk), intent(in) :: z
      key = anint(real(z)*1.0e6_dk)*10.0_dk + sign(1.0_dk, aimag(z))
    end function key
  end subroutine sort_roots

  function dft(x, inverse) result(y)
    complex(dk), intent(in) :: x(:)
    logical, intent(in), optional :: inverse
    complex(dk) :: y(size(x))
    integer :: n, k, j
    real(dk) :: s, pi
    pi = acos(-1.0_dk)
    n = size(x)
    s = -1.0_dk
    if (present(inverse)) then
      if (inverse) s = 1.0_dk
    end if
    do k = 0, n-1
      y(k+1) = sum(x * exp(s*iu*2.0_dk*pi*real(k*(/ (j, j = 0, n-1) /), dk)/n))
    end do
    if (s > 0.0_dk) y = y/n
  end function dft
end module poly_m

program complex_work
  use poly_m
  implicit none
  complex(dk) :: c(0:4), roots(4), x(8), y(8), z(8)
  complex :: cs
  integer :: it, i
  real(dk) :: pw(8)
  ! (z-1)(z+2)(z^2+2z+5) = z^4 + 3z^3 + 5z^2 + z - 10 ... expand
  c = (/ (-10.0_dk, 0.0_dk), (-1.0_dk, 0.0_dk), (3.0_dk, 0.0_dk), (3.0_dk, 0.0_dk), (1.0_dk, 0.0_dk) /)
  call durand_kerner(c, roots, it)
  call sort_roots(roots)
  write (*, '(a, l2)') 'converged:', it < 500
  do i = 1, 4
    write (*, '(2f10.5, l3)') rnd(real(roots(i))), rnd(aimag(roots(i))), &
         abs(horner(c, roots(i))) < 1.0e-10_dk
  end do
  x = (/ (cmplx(cos(0.7_dk*i), real(i, dk)/8, dk), i = 1, 8) /)
  y = dft(x)
  z = dft(y, inverse=.true.)
  write (*, '(a, l2)') 'round trip:', maxval(abs(z - x)) < 1.0e-12_dk
  pw = abs(y)**2
  write (*, '(a, f10.5)') 'parseval:', rnd(sum(pw)/8 - sum(abs(x)**2))
  write (*, '(a, 2f10.5)') 'dc term:', y(1)
  write (*, '(a, i2)') 'peak bin:', maxloc(pw(2:), dim=1) + 1
  cs = (3.0, 4.0)
  write (*, '(a, f6.2, 2f8.4)') 'single:', abs(cs), sqrt(cs)
  write (*, '(a, 2f9.5)') 'log:', log(cs)
  write (*, '(a, 2f9.3)') 'power:', cs**3
  write (*, '(a, 2f9.3)') 'conjg div:', conjg(cs)/cs
  write (*, *) 'list:       ', cmplx(1.5, -2.25)
contains
  real(dk) function rnd(v)
    real(dk), intent(in) :: v
    rnd = anint(v*1.0e5_dk)/1.0e5_dk
    if (rnd == 0.0_dk) rnd = 0.0_dk
  end function rnd
end program complex_work
