program poly_main
  use polyalg
  implicit none
  type(poly_t) :: p, q, r, s, quo, rem, d, z
  real(dp) :: xs(5)
  integer :: k

  p = (/ -6.0_dp, 11.0_dp, -6.0_dp, 1.0_dp /)      ! (x-1)(x-2)(x-3)
  q = (/ 1.0_dp, 1.0_dp /)                          ! x + 1
  write (*, '(a,a)') 'p      = ', trim(pstr(p))
  write (*, '(a,a)') 'q      = ', trim(pstr(q))
  r = p + q
  write (*, '(a,a)') 'p+q    = ', trim(pstr(r))
  r = p - p
  write (*, '(a,a,a,i0)') 'p-p    = ', trim(pstr(r)), '  degree ', degree(r)
  r = p * q
  write (*, '(a,a)') 'p*q    = ', trim(pstr(r))
  write (*, '(a,a)') '2.5*q  = ', trim(pstr(2.5_dp * q))
  call divide(r, q, quo, rem)
  write (*, '(a,a)') '(p*q)/q = ', trim(pstr(quo))
  write (*, '(a,a)') '  rem   = ', trim(pstr(rem))
  write (*, '(a,l1)') 'quotient == p: ', quo == p
  call divide(p, q, quo, rem)
  write (*, '(a,a,a,a)') 'p/q = ', trim(pstr(quo)), ' rem ', trim(pstr(rem))
  s = quo * q + rem
  write (*, '(a,l1)') 'q*quo+rem == p: ', s == p
  write (*, '(a,l1)') 'p == q: ', p == q

  d = deriv(p)
  write (*, '(a,a)') "p'     = ", trim(pstr(d))
  write (*, '(a,a)') "p''    = ", trim(pstr(deriv(d)))
  write (*, '(a,a)') "p''''  = ", trim(pstr(deriv(deriv(deriv(d)))))

  xs = (/ 0.0_dp, 1.0_dp, 2.0_dp, 3.0_dp, 4.5_dp /)
  write (*, '(a,5f9.3)') 'p(x)   =', horner(p, xs)
  write (*, '(a,5f9.3)') "p'(x)  =", horner(d, xs)

  ! Newton's method from several starts, with Horner evaluation
  do k = 1, 3
    xs(1) = real(k, dp) * 1.3_dp - 0.4_dp
    call newton(p, xs(1))
    write (*, '(a,i0,a,f12.8)') 'root from start ', k, ': ', xs(1)
  end do

  ! composition: p(q(x)) has roots 0, 1, 2
  z = compose(p, q)
  write (*, '(a,a)') 'p(q(x)) = ', trim(pstr(z))
  write (*, '(a,3f8.3)') 'at 0,1,2:', horner(z, (/ 0.0_dp, 1.0_dp, 2.0_dp /))

  ! powers of (x+1) give binomial coefficients
  r = (/ 1.0_dp /)
  do k = 1, 6
    r = r * q
  end do
  write (*, '(a,7f5.0)') '(x+1)^6:', r%c
  write (*, '(a,f8.1)') 'sum of coefficients = ', sum(r%c)
  write (*, '(a,i0,1x,i0)') 'bounds: ', lbound(r%c), ubound(r%c)
contains
  subroutine newton(f, x)
    type(poly_t), intent(in) :: f
    real(dp), intent(inout) :: x
    type(poly_t) :: fp
    real(dp) :: v(1), dv(1)
    integer :: it
    fp = deriv(f)
    do it = 1, 50
      v = horner(f, (/ x /))
      dv = horner(fp, (/ x /))
      if (abs(v(1)) < 1.0e-14_dp) exit
      x = x - v(1) / dv(1)
    end do
  end subroutine newton
end program poly_main
