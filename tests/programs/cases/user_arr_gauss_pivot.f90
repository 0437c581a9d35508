! Gaussian elimination with partial pivoting (MAXLOC, row swaps by sections),
! back substitution, and the residual of the solution.
program ua_gauss_pivot
  implicit none
  integer :: n, k, p, i, j, nrhs
  real(8), allocatable :: a(:,:), a0(:,:), b(:,:), b0(:,:), x(:,:), tmp(:), r(:,:)
  integer, allocatable :: perm(:)
  real(8) :: det, s
  integer :: loc(1)

  read (*,*) n, nrhs
  allocate (a(n,n), a0(n,n), b(n,nrhs), b0(n,nrhs), x(n,nrhs), tmp(max(n,nrhs)), &
            r(n,nrhs), perm(n))
  do j = 1, n
    do i = 1, n
      a(i,j) = 1.0d0 / real(i + j - 1, 8) + merge(2.0d0, 0.0d0, mod(i*j, 7) == 3)
    end do
  end do
  a(1,1) = 1.0d-3
  do j = 1, nrhs
    b(:,j) = (/ (real(mod(i*j, 5) - 2, 8), i = 1, n) /)
  end do
  a0 = a
  b0 = b
  perm = (/ (i, i = 1, n) /)
  det = 1.0d0

  do k = 1, n - 1
    loc = maxloc(abs(a(k:n,k)))
    p = loc(1) + k - 1
    if (p /= k) then
      tmp(k:n) = a(k,k:n)
      a(k,k:n) = a(p,k:n)
      a(p,k:n) = tmp(k:n)
      tmp(1:nrhs) = b(k,:)
      b(k,:) = b(p,:)
      b(p,:) = tmp(1:nrhs)
      i = perm(k); perm(k) = perm(p); perm(p) = i
      det = -det
    end if
    a(k+1:n,k) = a(k+1:n,k) / a(k,k)
    do j = k + 1, n
      a(k+1:n,j) = a(k+1:n,j) - a(k+1:n,k) * a(k,j)
    end do
    do j = 1, nrhs
      b(k+1:n,j) = b(k+1:n,j) - a(k+1:n,k) * b(k,j)
    end do
  end do

  do k = 1, n
    det = det * a(k,k)
  end do

  do j = 1, nrhs
    do i = n, 1, -1
      s = b(i,j) - dot_product(a(i,i+1:n), x(i+1:n,j))
      x(i,j) = s / a(i,i)
    end do
  end do

  r = matmul(a0, x) - b0
  print '(a,i3,a,i2)', 'n = ', n, '  rhs = ', nrhs
  print '(a,20i3)', 'perm:', perm
  print '(a,es14.6)', 'det = ', det
  do j = 1, nrhs
    print '(a,i2,a,l2)', 'rhs ', j, ' residual small:', maxval(abs(r(:,j))) < 1.0d-9
    print '(4f14.8)', x(:,j)
  end do
  print '(a,f14.8)', 'sum of |x| ', sum(abs(x))
  print '(a,l2)', 'L below diag bounded:', all(abs((/ ((a(i,j), i = j+1, n), j = 1, n-1) /)) <= 1.0d0)
end program ua_gauss_pivot
