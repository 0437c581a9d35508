program e2e_csr_cg_dense_check
  use csr_sparse
  implicit none
  integer, parameter :: m = 5, n = m*m
  integer, allocatable :: ri(:), ci(:)
  real(dp), allocatable :: v(:)
  type(csr_matrix) :: a, acopy
  real(dp) :: xtrue(n), b(n), x(n), dense(n,n), res(n), bd(n)
  integer :: i, j, k, cnt, it1, it2, node
  ! 2-D Laplacian with variable diagonal, entries given in scrambled order
  cnt = 0
  allocate(ri(5*n), ci(5*n), v(5*n))
  do j = m, 1, -1
    do i = 1, m
      node = (j-1)*m + i
      call add(node, node, 4.0_dp + 0.1_dp*mod(node, 3))
      if (i < m) call add(node, node+1, -1.0_dp)
      if (j > 1) call add(node, node-m, -1.0_dp)
      if (i > 1) call add(node, node-1, -1.0_dp)
      if (j < m) call add(node, node+m, -1.0_dp)
    end do
  end do
  call csr_build(a, n, ri(1:cnt), ci(1:cnt), v(1:cnt))
  print '(a,i4,a,i4)', 'n =', a%n, '  nnz =', a%nnz
  print '(a,6i4)', 'rowptr head:', a%rowptr(1:6)
  print '(a,5i4)', 'row 7 cols: ', a%colind(a%rowptr(7):a%rowptr(8)-1)
  dense = csr_to_dense(a)
  print '(a,l2)', 'symmetric:', all(dense == transpose(dense))
  print '(a,f8.3)', 'trace:', sum((/ (dense(k,k), k = 1, n) /))
  forall (k = 1:n) xtrue(k) = sin(0.3_dp*k) + 0.05_dp*k
  b = csr_matvec(a, xtrue)
  bd = matmul(dense, xtrue)
  print '(a,l2)', 'matvec matches matmul:', maxval(abs(b - bd)) < 1.0e-12_dp
  x = 0.0_dp
  call cg_solve(a, b, x, 1.0e-10_dp, 200, it1)
  print '(a,i3,a,l2)', 'cg iterations:', it1, '  converged:', maxval(abs(x - xtrue)) < 1.0e-8_dp
  acopy = a
  deallocate(a%val)
  print '(a,l2,l2)', 'copy keeps values:', allocated(acopy%val), .not. allocated(a%val)
  x = 0.0_dp
  call cg_solve(acopy, b, x, 1.0e-10_dp, 200, it2, precond=.true.)
  print '(a,l2,a,l2)', 'pcg converged:', maxval(abs(x - xtrue)) < 1.0e-8_dp, '  not slower:', it2 <= it1
  res = matmul(x, dense) - b
  print '(a,l2)', 'residual small:', sqrt(dot_product(res, res)) < 1.0e-8_dp
  print '(a,5f9.5)', 'x(1:5):', x(1:5)
  print '(a,f12.6)', 'sum x:', sum(x)
  print '(a,3i4)', 'count by row length 3/4/5:', (count(acopy%rowptr(2:n+1) - acopy%rowptr(1:n) == k), k = 3, 5)
contains
  subroutine add(r, c, val)
    integer, intent(in) :: r, c
    real(dp), intent(in) :: val
    cnt = cnt + 1
    ri(cnt) = r; ci(cnt) = c; v(cnt) = val
  end subroutine add
end program e2e_csr_cg_dense_check
