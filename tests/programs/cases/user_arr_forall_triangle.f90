! FORALL over triangular index sets: Hilbert-like lower triangles, Pascal's
! triangle, masked FORALL and triangular solves.
program ua_forall_triangle
  implicit none
  integer, parameter :: n = 8
  real(8) :: l(n,n), u(n,n), lu(n,n), x(n), y(n), b(n)
  integer :: pas(0:n,0:n), i, j, k, nn
  integer, allocatable :: t(:,:)

  l = 0.0d0
  forall (i = 1:n, j = 1:n, j <= i) l(i,j) = 1.0d0 / real(i + j, 8)
  forall (i = 1:n) l(i,i) = 1.0d0
  u = 0.0d0
  forall (i = 1:n)
    forall (j = i:n) u(i,j) = real(n - j + i, 8) / real(n, 8)
  end forall
  lu = matmul(l, u)
  print '(a,f14.8)', 'trace LU ', sum((/ (lu(i,i), i = 1, n) /))
  print '(a,i4)', 'nonzero L ', count(l /= 0.0d0)
  print '(a,i4)', 'nonzero U ', count(u /= 0.0d0)

  ! Pascal's triangle row by row; each row a FORALL over a triangle slice
  pas = 0
  pas(:,0) = 1
  do i = 1, n
    forall (j = 1:i) pas(i,j) = pas(i-1,j-1) + pas(i-1,j)
  end do
  do i = 0, n
    print '(9i5)', pas(i,0:i)
  end do
  print '(a,i6)', 'row sums ok ', count((/ (sum(pas(i,:)) == 2**i, i = 0, n) /))

  ! forward and back substitution: L y = b, U x = y
  b = (/ (real(i, 8), i = 1, n) /)
  do i = 1, n
    y(i) = (b(i) - sum(l(i,1:i-1) * y(1:i-1))) / l(i,i)
  end do
  do i = n, 1, -1
    x(i) = (y(i) - sum(u(i,i+1:n) * x(i+1:n))) / u(i,i)
  end do
  print '(4f16.8)', x
  print '(a,l2)', 'residual ok', maxval(abs(matmul(lu, x) - b)) < 1.0d-10

  ! strict upper triangle transposed into the lower, with a mask
  nn = 6
  allocate (t(nn,nn))
  t = 0
  forall (i = 1:nn, j = 1:nn, i < j) t(i,j) = 10*i + j
  forall (i = 1:nn, j = 1:nn, i > j) t(i,j) = -t(j,i)
  do i = 1, nn
    print '(6i5)', t(i,:)
  end do
  print '(a,i6)', 'antisymmetric sum ', sum(t + transpose(t))
  ! anti-diagonal triangle
  t = 0
  forall (i = 1:nn, j = 1:nn, i + j <= nn + 1) t(i,j) = i * j
  print '(a,i6,a,i6)', 'anti-triangle count ', count(t > 0), ' sum ', sum(t)
  ! a FORALL whose right side reads the array it writes (needs a copy)
  forall (k = 2:nn) t(k,1:nn-k+1) = t(k-1,2:nn-k+2)
  print '(6i5)', t(:,1)
  deallocate (t)
end program ua_forall_triangle
