module band_solver
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  ! dense copy of a band matrix, kl sub- and ku super-diagonals
  subroutine band_to_dense(ab, kl, ku, a)
    real(dp), intent(in) :: ab(:,:)
    integer, intent(in) :: kl, ku
    real(dp), intent(out) :: a(:,:)
    integer :: i, j, n
    n = size(a, 1)
    a = 0.0_dp
    do j = 1, n
       do i = max(1, j - ku), min(n, j + kl)
          a(i, j) = ab(ku + 1 + i - j, j)
       end do
    end do
  end subroutine band_to_dense

  ! LU with partial pivoting in place; the band widens to kl+ku above
  subroutine lu_band(a, kl, ku, piv, info)
    real(dp), intent(inout) :: a(:,:)
    integer, intent(in) :: kl, ku
    integer, intent(out) :: piv(:), info
    integer :: n, k, p, last, ucol
    real(dp) :: rowtmp(size(a, 2))
    n = size(a, 1)
    info = 0
    do k = 1, n
       last = min(n, k + kl)
       p = k - 1 + maxloc(abs(a(k:last, k)), dim=1)
       piv(k) = p
       if (a(p, k) == 0.0_dp) then
          info = k
          return
       end if
       if (p /= k) then
          rowtmp(k:n) = a(k, k:n)
          a(k, k:n) = a(p, k:n)
          a(p, k:n) = rowtmp(k:n)
       end if
       if (k == n) exit
       ucol = min(n, k + kl + ku)
       a(k+1:last, k) = a(k+1:last, k) / a(k, k)
       a(k+1:last, k+1:ucol) = a(k+1:last, k+1:ucol) - &
            spread(a(k+1:last, k), 2, ucol - k) * spread(a(k, k+1:ucol), 1, last - k)
    end do
  end subroutine lu_band

  subroutine lu_solve(a, kl, ku, piv, b)
    real(dp), intent(in) :: a(:,:)
    integer, intent(in) :: kl, ku, piv(:)
    real(dp), intent(inout) :: b(:)
    integer :: n, k, last, ucol
    real(dp) :: t
    n = size(a, 1)
    do k = 1, n
       if (piv(k) /= k) then
          t = b(k); b(k) = b(piv(k)); b(piv(k)) = t
       end if
       last = min(n, k + kl)
       if (last > k) b(k+1:last) = b(k+1:last) - a(k+1:last, k) * b(k)
    end do
    do k = n, 1, -1
       ucol = min(n, k + kl + ku)
       b(k) = (b(k) - dot_product(a(k, k+1:ucol), b(k+1:ucol))) / a(k, k)
    end do
  end subroutine lu_solve
end module band_solver

program band_lu_demo
  use band_solver
  implicit none
  integer, parameter :: n = 9, kl = 2, ku = 1
  real(dp) :: ab(kl + ku + 1, n), a(n, n), lu(n, n), x(n), b(n), r(n), xs(n)
  real(dp) :: big(2*n, 2*n)
  integer :: piv(n), info, i, j

  do j = 1, n
     do i = 1, kl + ku + 1
        ab(i, j) = real(mod(3*i + 5*j, 7) - 3, dp) / 4.0_dp
     end do
     ab(ku + 1, j) = 0.5_dp + 0.1_dp * j      ! weak diagonal forces pivoting
  end do
  call band_to_dense(ab, kl, ku, a)
  print '(a)', 'matrix:'
  do i = 1, n
     print '(9f7.3)', a(i, :)
  end do

  xs = (/ (real(i, dp) * (-1.0_dp)**i, i = 1, n) /)
  b = matmul(a, xs)
  lu = a
  call lu_band(lu, kl, ku, piv, info)
  print '(a,i2)', 'info', info
  print '(a,9i3)', 'pivots', piv
  x = b
  call lu_solve(lu, kl, ku, piv, x)
  print '(a)', 'solution:'
  print '(3f14.8)', x
  r = b - matmul(a, x)
  print '(a,l2)', 'residual small:', maxval(abs(r)) < 1.0e-10_dp
  print '(a,l2)', 'error small:', maxval(abs(x - xs)) < 1.0e-10_dp

  ! same system embedded with stride 2 in a larger array
  big = 0.0_dp
  big(1:2*n:2, 2:2*n:2) = a
  lu = big(1:2*n:2, 2:2*n:2)
  call lu_band(lu, kl, ku, piv, info)
  x = b
  call lu_solve(lu, kl, ku, piv, x)
  print '(a,l2)', 'strided same:', all(abs(x - xs) < 1.0e-10_dp)

  ! in-place through a strided section dummy
  call lu_band(big(1:2*n:2, 2:2*n:2), kl, ku, piv, info)
  print '(a,l2)', 'strided lu same:', all(big(1:2*n:2, 2:2*n:2) == lu)
  print '(a,es12.4)', 'odd rows untouched sum', sum(abs(big(2:2*n:2, :)))

  print '(a,f12.6)', 'diag product', product((/ (lu(i, i), i = 1, n) /))
  print '(a,7f8.4)', 'row 3 of U', lu(3, 3:)

  ! singular: zero column
  lu = a
  lu(:, 4) = 0.0_dp
  call lu_band(lu, kl, ku, piv, info)
  print '(a,i2)', 'singular info', info
end program band_lu_demo
