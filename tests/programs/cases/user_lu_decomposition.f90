module dense_lu
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine lu_factor(a, piv, sign)
    real(dp), intent(inout) :: a(:, :)
    integer, intent(out) :: piv(:)
    integer, intent(out) :: sign
    integer :: n, k, p, i
    real(dp) :: row(size(a, 2))
    n = size(a, 1)
    piv = (/ (i, i = 1, n) /)
    sign = 1
    do k = 1, n - 1
      p = k - 1 + maxloc(abs(a(k:, k)), dim=1)
      if (p /= k) then
        row = a(k, :)
        a(k, :) = a(p, :)
        a(p, :) = row
        i = piv(k); piv(k) = piv(p); piv(p) = i
        sign = -sign
      end if
      a(k+1:, k) = a(k+1:, k) / a(k, k)
      do i = k + 1, n
        a(i, k+1:) = a(i, k+1:) - a(i, k) * a(k, k+1:)
      end do
    end do
  end subroutine lu_factor

  function lu_solve(lu, piv, b) result(x)
    real(dp), intent(in) :: lu(:, :), b(:)
    integer, intent(in) :: piv(:)
    real(dp) :: x(size(b))
    integer :: i, n
    n = size(b)
    x = b(piv)
    do i = 2, n
      x(i) = x(i) - dot_product(lu(i, 1:i-1), x(1:i-1))
    end do
    do i = n, 1, -1
      x(i) = (x(i) - dot_product(lu(i, i+1:n), x(i+1:n))) / lu(i, i)
    end do
  end function lu_solve
end module dense_lu

program lu_decomposition
  use dense_lu
  implicit none
  integer, parameter :: n = 6
  real(dp) :: a(n, n), lu(n, n), b(n), x(n), xt(n), l(n, n), u(n, n), pa(n, n)
  integer :: piv(n), sign, i, j
  real(dp) :: det
  do j = 1, n
    do i = 1, n
      a(i, j) = real(mod(i * j + 3 * i, 7) - 3, dp)
    end do
    a(j, j) = a(j, j) + 10.0_dp
  end do
  lu = a
  call lu_factor(lu, piv, sign)
  write (*, '(a, 6i3, i4)') 'pivots ', piv, sign
  det = sign * product((/ (lu(i, i), i = 1, n) /))
  write (*, '(a, f16.4)') 'determinant ', det
  xt = (/ (real(i, dp) - 3.5_dp, i = 1, n) /)
  b = matmul(a, xt)
  x = lu_solve(lu, piv, b)
  write (*, '(a, 6f8.4)') 'x ', x
  write (*, '(a, l1)') 'solution close: ', maxval(abs(x - xt)) < 1.0e-10_dp
  l = 0.0_dp
  u = 0.0_dp
  forall (i = 1:n, j = 1:n, i > j) l(i, j) = lu(i, j)
  forall (i = 1:n) l(i, i) = 1.0_dp
  forall (i = 1:n, j = 1:n, i <= j) u(i, j) = lu(i, j)
  pa = a(piv, :)
  write (*, '(a, l1)') 'PA = LU: ', maxval(abs(matmul(l, u) - pa)) < 1.0e-10_dp
  write (*, '(a, es10.2)') 'growth below ', 10.0_dp ** ceiling(log10(maxval(abs(u)) / maxval(abs(a))))
end program lu_decomposition
