module cpoly
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine horner(a, z, p, dp_dz)
    complex(dp), intent(in) :: a(0:), z
    complex(dp), intent(out) :: p, dp_dz
    integer :: k, n
    n = ubound(a, 1)
    p = a(n); dp_dz = (0.0_dp, 0.0_dp)
    do k = n - 1, 0, -1
      dp_dz = dp_dz * z + p
      p = p * z + a(k)
    end do
  end subroutine horner
  subroutine deflate(a, z)
    complex(dp), intent(inout) :: a(0:)
    complex(dp), intent(in) :: z
    complex(dp) :: b, c
    integer :: k, n
    n = ubound(a, 1)
    b = a(n)
    a(n) = (0.0_dp, 0.0_dp)
    do k = n - 1, 0, -1
      c = a(k)
      a(k) = b
      b = c + b * z
    end do
  end subroutine deflate
  function newton_root(a, z0, iters) result(z)
    complex(dp), intent(in) :: a(0:), z0
    integer, intent(out) :: iters
    complex(dp) :: z, p, d, dz
    z = z0
    do iters = 1, 200
      call horner(a, z, p, d)
      if (abs(d) == 0.0_dp) then
        z = z + (0.1_dp, 0.1_dp)
        cycle
      end if
      dz = p / d
      z = z - dz
      if (abs(dz) <= 1.0e-14_dp * max(1.0_dp, abs(z))) exit
    end do
  end function newton_root
  subroutine all_roots(c, roots)
    complex(dp), intent(in) :: c(0:)
    complex(dp), intent(out) :: roots(:)
    complex(dp) :: w(0:ubound(c,1))
    integer :: n, m, it
    n = ubound(c, 1)
    w = c
    do m = n, 1, -1
      roots(n - m + 1) = newton_root(w(0:m), (0.4_dp, 0.9_dp), it)
      roots(n - m + 1) = newton_root(c, roots(n - m + 1), it)
      call deflate(w(0:m), roots(n - m + 1))
    end do
  end subroutine all_roots
end module cpoly

program poly_roots
  use cpoly
  implicit none
  complex(dp) :: c(0:5), r(5), p, d
  real(dp) :: re(5), im(5), resid(5)
  logical :: real_root(5)
  integer :: i, j, order(5)
  ! (z-1)(z+2)(z-3)(z^2+z+1) expanded
  c = (/ (6.0_dp,0.0_dp), (1.0_dp,0.0_dp), (-1.0_dp,0.0_dp), (-6.0_dp,0.0_dp), &
         (-1.0_dp,0.0_dp), (1.0_dp,0.0_dp) /)
  call horner(c, (2.0_dp, 0.0_dp), p, d)
  write (*, '(a,2f8.3,a,2f8.3)') 'p(2) =', p, '  p''(2) =', d
  call all_roots(c, r)
  do i = 1, 5
    call horner(c, r(i), p, d)
    resid(i) = abs(p)
  end do
  re = real(r, dp); im = aimag(r)
  where (abs(im) < 1.0e-9_dp) im = 0.0_dp
  real_root = im == 0.0_dp
  write (*, '(a,i2)') 'real roots:', count(real_root)
  write (*, '(a,l2)') 'residuals small', all(resid < 1.0e-10_dp)
  write (*, '(a,f8.4)') 'largest real root ', re(maxval(maxloc(re, mask=real_root)))
  write (*, '(a,f8.4)') 'smallest real root', re(sum(minloc(re, mask=real_root)))
  write (*, '(a,f8.4)') 'max |im| ', maxval(abs(im))
  write (*, '(a,f8.4)') 'min im among complex', minval(im, mask=.not. real_root)
  ! sort by real part then imaginary part, selection via MINLOC with MASK
  real_root = .true.
  do i = 1, 5
    j = minloc(re + 1.0e-3_dp * im, dim=1, mask=real_root)
    order(i) = j
    real_root(j) = .false.
  end do
  do i = 1, 5
    write (*, '(i2,2f10.6)') i, re(order(i)), im(order(i))
  end do
  p = product(r)
  write (*, '(a,f10.6,l2)') 'product of roots', real(p), abs(aimag(p)) < 1.0e-9_dp
  p = sum(r)
  write (*, '(a,f10.6,l2)') 'sum of roots    ', real(p), abs(aimag(p)) < 1.0e-9_dp
  write (*, '(a,i3)') 'maxloc empty mask', maxloc(re, dim=1, mask=re > 100.0_dp)
end program poly_roots
