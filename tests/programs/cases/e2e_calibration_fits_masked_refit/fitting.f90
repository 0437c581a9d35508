! Least-squares fits of tabulated data: straight lines and polynomials
! through the normal equations, with weights when they are given.
module fitting
  implicit none
  private
  integer, parameter, public :: rk = selected_real_kind(12)
  type, public :: fit_result
    real(rk), allocatable :: coef(:)
    real(rk) :: rms = 0
    integer :: used = 0
  end type fit_result
  public :: line_fit, poly_fit, poly_value, residuals
contains
  subroutine line_fit(x, y, a, b, r2, w)
    real(rk), intent(in) :: x(:), y(:)
    real(rk), intent(out) :: a, b, r2
    real(rk), intent(in), optional :: w(:)
    real(rk) :: ww(size(x)), sw, mx, my, sxx, sxy, syy
    ww = 1
    if (present(w)) ww = w
    sw = sum(ww)
    mx = dot_product(ww, x) / sw
    my = dot_product(ww, y) / sw
    sxx = sum(ww * (x - mx)**2)
    sxy = sum(ww * (x - mx) * (y - my))
    syy = sum(ww * (y - my)**2)
    b = sxy / sxx
    a = my - b * mx
    r2 = sxy**2 / (sxx * syy)
  end subroutine line_fit
  function poly_fit(x, y, degree, mask) result(f)
    real(rk), intent(in) :: x(:), y(:)
    integer, intent(in) :: degree
    logical, intent(in), optional :: mask(:)
    type(fit_result) :: f
    real(rk) :: v(size(x), 0:degree), g(0:degree, 0:degree), rhs(0:degree), m
    logical :: use(size(x))
    integer :: i, k, p
    use = .true.
    if (present(mask)) use = mask
    do k = 0, degree
      where (use)
        v(:, k) = x**k
      elsewhere
        v(:, k) = 0
      end where
    end do
    g = matmul(transpose(v), v)
    rhs = matmul(transpose(v), merge(y, 0.0_rk, use))
    ! Gaussian elimination with partial pivoting on the small system
    do k = 0, degree - 1
      p = maxloc(abs(g(k:, k)), 1) + k - 1
      if (p /= k) then
        g((/ k, p /), :) = g((/ p, k /), :)
        rhs((/ k, p /)) = rhs((/ p, k /))
      end if
      do i = k + 1, degree
        m = g(i, k) / g(k, k)
        g(i, k:) = g(i, k:) - m * g(k, k:)
        rhs(i) = rhs(i) - m * rhs(k)
      end do
    end do
    allocate (f%coef(0:degree))
    do k = degree, 0, -1
      f%coef(k) = (rhs(k) - dot_product(g(k, k+1:), f%coef(k+1:))) / g(k, k)
    end do
    f%used = count(use)
    f%rms = sqrt(sum(residuals(f, x, y)**2, mask=use) / f%used)
  end function poly_fit
  elemental real(rk) function poly_value(c0, c1, c2, x)
    real(rk), intent(in) :: c0, c1, c2, x
    poly_value = c0 + x * (c1 + x * c2)
  end function poly_value
  function residuals(f, x, y) result(r)
    type(fit_result), intent(in) :: f
    real(rk), intent(in) :: x(:), y(:)
    real(rk) :: r(size(x))
    integer :: k
    r = 0
    do k = ubound(f%coef, 1), 0, -1
      r = r * x + f%coef(k)
    end do
    r = y - r
  end function residuals
end module fitting
