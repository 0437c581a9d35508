! Matrix products: MATMUL against hand loops in each of the six loop orders,
! for REAL(8) and INTEGER matrices of run-time sizes.
program ua_matmul_orders
  implicit none
  integer :: m, n, q, i, j, k, ord
  real(8), allocatable :: a(:,:), b(:,:), c(:,:), ref(:,:)
  integer, allocatable :: ia(:,:), ib(:,:), ic(:,:), iref(:,:)
  real(8) :: err
  character(len=3), parameter :: names(6) = (/ 'ijk', 'ikj', 'jik', 'jki', 'kij', 'kji' /)

  read (*,*) m, n, q
  allocate (a(m,n), b(n,q), c(m,q), ref(m,q))
  allocate (ia(m,n), ib(n,q), ic(m,q), iref(m,q))
  do j = 1, n
    do i = 1, m
      a(i,j) = real(i - 2*j, 8) / 8.0d0
      ia(i,j) = mod(3*i + j, 11) - 5
    end do
  end do
  do j = 1, q
    do i = 1, n
      b(i,j) = real(i*j, 8) / 16.0d0 - 1.0d0
      ib(i,j) = mod(i + 2*j, 7) - 3
    end do
  end do
  ref = matmul(a, b)
  iref = matmul(ia, ib)
  print '(a,3i4)', 'shapes ', m, n, q
  print '(a,f16.6)', 'sum ref ', sum(ref)
  print '(a,i10)', 'sum iref ', sum(iref)

  do ord = 1, 6
    c = 0.0d0
    ic = 0
    select case (ord)
    case (1)
      do i = 1, m; do j = 1, q; do k = 1, n
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    case (2)
      do i = 1, m; do k = 1, n; do j = 1, q
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    case (3)
      do j = 1, q; do i = 1, m; do k = 1, n
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    case (4)
      do j = 1, q; do k = 1, n; do i = 1, m
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    case (5)
      do k = 1, n; do i = 1, m; do j = 1, q
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    case (6)
      do k = 1, n; do j = 1, q; do i = 1, m
        c(i,j) = c(i,j) + a(i,k) * b(k,j); ic(i,j) = ic(i,j) + ia(i,k) * ib(k,j)
      end do; end do; end do
    end select
    err = maxval(abs(c - ref))
    print '(a,a,a,l2,a,l2)', 'order ', names(ord), ' real ok', err < 1.0d-10, &
         ' int ok', all(ic == iref)
  end do

  ! column-at-a-time with array syntax
  do j = 1, q
    c(:,j) = 0.0d0
    do k = 1, n
      c(:,j) = c(:,j) + a(:,k) * b(k,j)
    end do
  end do
  print '(a,l2)', 'column form ok', maxval(abs(c - ref)) < 1.0d-10
  ! dot-product form
  do j = 1, q
    do i = 1, m
      c(i,j) = dot_product(a(i,:), b(:,j))
    end do
  end do
  print '(a,l2)', 'dot form ok', maxval(abs(c - ref)) < 1.0d-10
  ! transpose identities
  print '(a,l2)', '(AB)^T = B^T A^T', &
       maxval(abs(transpose(ref) - matmul(transpose(b), transpose(a)))) < 1.0d-10
  print '(a,l2)', 'int transpose', all(transpose(iref) == matmul(transpose(ib), transpose(ia)))
  ! matrix-vector
  print '(4f14.6)', matmul(a, b(:,1))
  print '(8i6)', matmul(ia(1,:), ib)
  print '(4f14.6)', ref(1:min(m,4), q)
end program ua_matmul_orders
