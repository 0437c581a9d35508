module poly_tools
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  ! Horner evaluation of p and p' at z
  subroutine horner(c, z, p, dp_dz)
    complex(dp), intent(in) :: c(0:), z
    complex(dp), intent(out) :: p, dp_dz
    integer :: k, n
    n = ubound(c, 1)
    p = c(n)
    dp_dz = (0.0_dp, 0.0_dp)
    do k = n - 1, 0, -1
      dp_dz = dp_dz * z + p
      p = p * z + c(k)
    end do
  end subroutine horner

  ! synthetic division of c by (x - z)
  function deflate(c, z) result(q)
    complex(dp), intent(in) :: c(0:), z
    complex(dp) :: q(0:ubound(c,1)-1)
    integer :: k, n
    n = ubound(c, 1)
    q(n-1) = c(n)
    do k = n - 2, 0, -1
      q(k) = c(k+1) + z * q(k+1)
    end do
  end function deflate

  recursive subroutine all_roots(c, roots, iters)
    complex(dp), intent(in) :: c(0:)
    complex(dp), intent(out) :: roots(:)
    integer, intent(inout) :: iters
    complex(dp) :: z, p, d, step
    integer :: it, n
    n = ubound(c, 1)
    if (n == 1) then
      roots(1) = -c(0) / c(1)
      return
    end if
    z = (0.4_dp, 0.9_dp)
    do it = 1, 200
      call horner(c, z, p, d)
      if (abs(d) == 0.0_dp) exit
      step = p / d
      z = z - step
      iters = iters + 1
      if (abs(step) <= 1.0e-14_dp * max(1.0_dp, abs(z))) exit
    end do
    roots(1) = z
    call all_roots(deflate(c, z), roots(2:), iters)
  end subroutine all_roots

  subroutine sort_roots(r)
    complex(dp), intent(inout) :: r(:)
    integer :: i, j
    complex(dp) :: t
    do i = 2, size(r)
      t = r(i)
      j = i - 1
      do while (j >= 1)
        if (.not. before(t, r(j))) exit
        r(j+1) = r(j)
        j = j - 1
      end do
      r(j+1) = t
    end do
  contains
    logical function before(a, b)
      complex(dp), intent(in) :: a, b
      if (abs(real(a) - real(b)) > 1.0e-9_dp) then
        before = real(a) < real(b)
      else
        before = aimag(a) < aimag(b)
      end if
    end function before
  end subroutine sort_roots
end module poly_tools

program newton_roots
  use poly_tools
  implicit none
  real(dp) :: x, fx, dfx, xs(4)
  complex(dp), allocatable :: c(:), r(:)
  complex(dp) :: p, d
  integer :: k, it, iters, n, ncase

  ! real Newton for sqrt(2), cube root of 10, and x = cos(x)
  xs = (/ 1.0_dp, 2.0_dp, 0.5_dp, 3.0_dp /)
  do k = 1, 3
    x = xs(k)
    do it = 1, 50
      select case (k)
      case (1)
        fx = x * x - 2.0_dp
        dfx = 2.0_dp * x
      case (2)
        fx = x**3 - 10.0_dp
        dfx = 3.0_dp * x**2
      case default
        fx = x - cos(x)
        dfx = 1.0_dp + sin(x)
      end select
      if (abs(fx) < 1.0e-15_dp) exit
      x = x - fx / dfx
    end do
    write (*, '(a, i1, a, f12.9, a, e12.4e2, a, g14.6)') 'problem ', k, ' root ', x, &
         '  scaled ', x * 1.0e5_dp, '  g ', x
  end do

  read (*, *) ncase
  do k = 1, ncase
    read (*, *) n
    allocate(c(0:n), r(n))
    read (*, *) c
    iters = 0
    call all_roots(c, r, iters)
    call sort_roots(r)
    write (*, '(a, i2, a, i2, a, l1)') 'polynomial ', k, ' degree ', n, ' newton steps > 0: ', iters > 0
    do it = 1, n
      call horner(c, r(it), p, d)
      write (*, '(2x, "(", f9.5, ",", f9.5, ")", a, l1)') clean(r(it)), '  small residual ', &
           abs(p) < 1.0e-9_dp
    end do
    write (*, '(a, g12.4)') '  sum of roots ', real(sum(r)) + 0.0_dp
    write (*, '(a, es12.3)') '  product magnitude ', abs(product(r))
    deallocate(c, r)
  end do
  write (*, '(g12.4)') 1.0_dp, 0.1_dp, 123456.0_dp, 1.0e-5_dp, 0.0_dp
  write (*, '(e10.3, 1x, e12.4e3, 1x, es10.2, 1x, en12.3)') 0.5_dp, 2.5e-20_dp, 1500.0_dp, 0.00125_dp
  write (*, '(g10.3, g10.3)') (1.0_dp, -2.0_dp), 100.0_dp
contains
  elemental complex(dp) function clean(z)
    complex(dp), intent(in) :: z
    real(dp) :: re, im
    re = anint(real(z) * 1.0e6_dp) / 1.0e6_dp
    im = anint(aimag(z) * 1.0e6_dp) / 1.0e6_dp
    if (re == 0.0_dp) re = 0.0_dp
    if (im == 0.0_dp) im = 0.0_dp
    clean = cmplx(re, im, dp)
  end function clean
end program newton_roots
