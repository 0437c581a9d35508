! Weighted polynomial least squares by Householder QR: SPREAD outer
! products on sections, MATMUL/TRANSPOSE, RESHAPE with PAD and ORDER, a
! derived result with an ALLOCATABLE component, OPTIONAL and keyword arguments.
module lsq_mod
  implicit none
  integer, parameter :: dp = selected_real_kind(12, 100)
  type fit_result
    real(dp), allocatable :: coef(:)
    real(dp) :: resid = -1.0_dp
    integer :: rank = 0
    character(len=8) :: tag = 'none'
  end type fit_result
contains
  subroutine householder_qr(a, r, q)
    real(dp), intent(in) :: a(:,:)
    real(dp), intent(out) :: r(:,:), q(:,:)
    real(dp), allocatable :: v(:)
    real(dp) :: alpha, nv
    integer :: m, n, k, i
    m = size(a, 1); n = size(a, 2)
    r = a
    q = 0.0_dp
    forall (i = 1:m) q(i, i) = 1.0_dp
    allocate(v(m))
    do k = 1, min(m - 1, n)
      v = 0.0_dp
      v(k:) = r(k:, k)
      alpha = -sign(sqrt(sum(v(k:)**2)), v(k))
      v(k) = v(k) - alpha
      nv = sqrt(dot_product(v, v))
      if (nv < 1.0e-14_dp) cycle
      v = v / nv
      r(k:, k:) = r(k:, k:) - 2.0_dp * spread(v(k:), 2, n - k + 1) * &
           spread(matmul(v(k:), r(k:, k:)), 1, m - k + 1)
      q(:, k:) = q(:, k:) - 2.0_dp * spread(matmul(q(:, k:), v(k:)), 2, m - k + 1) * &
           spread(v(k:), 1, m)
    end do
    deallocate(v)
  end subroutine householder_qr

  function back_subst(r, b) result(x)
    real(dp), intent(in) :: r(:,:), b(:)
    real(dp) :: x(size(r, 2))
    integer :: i, n
    n = size(r, 2)
    do i = n, 1, -1
      x(i) = (b(i) - dot_product(r(i, i+1:n), x(i+1:n))) / r(i, i)
    end do
  end function back_subst

  function polyfit(t, y, deg, weights) result(res)
    real(dp), intent(in) :: t(:), y(:)
    integer, intent(in) :: deg
    real(dp), intent(in), optional :: weights(:)
    type(fit_result) :: res
    real(dp), allocatable :: a(:,:), q(:,:), r(:,:), w(:), qb(:)
    integer :: m, j
    m = size(t)
    allocate(a(m, deg + 1), q(m, m), r(m, deg + 1), w(m))
    w = 1.0_dp
    if (present(weights)) w = sqrt(weights)
    a = reshape((/ (w(j) * t(j), j = 1, 0) /), (/ m, deg + 1 /), &
         pad = (/ 0.0_dp /))
    do j = 0, deg
      a(:, j + 1) = w * t**j
    end do
    call householder_qr(a, r, q)
    allocate(qb(m), res%coef(deg + 1))
    qb = matmul(transpose(q), w * y)
    res%coef = back_subst(r(1:deg+1, :), qb(1:deg+1))
    res%resid = sqrt(sum((matmul(a, res%coef) - w * y)**2))
    res%rank = count(abs((/ (r(j, j), j = 1, deg + 1) /)) > 1.0e-10_dp)
    res%tag = 'qr'
    if (present(weights)) res%tag = 'wqr'
  end function polyfit
end module lsq_mod

program lsq
  use lsq_mod
  implicit none
  integer, parameter :: m = 9
  real(dp) :: t(m), y(m), wts(m)
  real(dp), allocatable :: a(:,:), q(:,:), r(:,:)
  type(fit_result) :: f1, f2
  integer :: i
  t = (/ (real(i - 1, dp) / real(m - 1, dp), i = 1, m) /)
  y = 1.0_dp + 2.0_dp * t - 3.0_dp * t**2 + 0.01_dp * (/ (real((-1)**i, dp), i = 1, m) /)
  wts = merge(2.0_dp, 1.0_dp, t > 0.5_dp)
  f1 = polyfit(t, y, 2)
  f2 = polyfit(t, y, deg=3, weights=wts)
  write (*, '(a,1x,a,i3,3f12.7,es12.4)') 'fit1', trim(f1%tag), f1%rank, f1%coef, f1%resid
  write (*, '(a,1x,a,i3,4f12.7,es12.4)') 'fit2', trim(f2%tag), f2%rank, f2%coef, f2%resid
  allocate(a(4, 3), q(4, 4), r(4, 3))
  a = reshape((/ 1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 0, 2 /) * 1.0_dp, (/ 4, 3 /), order=(/ 2, 1 /))
  call householder_qr(a, r, q)
  write (*, '(3f10.5)') transpose(merge(r, 0.0_dp, abs(r) > 1.0e-12_dp))
  write (*, '(a,l2)') 'orth', 1.0e-13_dp > maxval(abs(matmul(transpose(q), q) - &
       reshape((/ (merge(1.0_dp, 0.0_dp, mod(i, 5) == 1), i = 1, 16) /), (/ 4, 4 /))))
  write (*, '(a,l2)') 'recon', maxval(abs(matmul(q, r) - a)) < 1.0e-13_dp
  write (*, '(a,4f8.3)') 'diag', (r(i, i), i = 1, 3), minval(a, mask=a > 3.0_dp)
  write (*, '(a,5i3)') 'loc', maxloc(abs(r)), minloc(a, dim=1)
end program lsq
