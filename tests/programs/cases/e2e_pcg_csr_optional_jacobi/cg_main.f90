program cg_main
  use sparse_mod
  use cg_solver
  implicit none
  type(csr_matrix) :: a
  type(cg_stats) :: st
  real(dp), allocatable :: x(:), b(:), xe(:)
  integer :: m, n, i
  real(dp) :: err
  do m = 4, 12, 4
     call laplace2d(a, m)
     n = a%n
     allocate(x(n), b(n), xe(n))
     do i = 1, n
        xe(i) = sin(real(i, dp)) + 0.5_dp * mod(i, 3)
     end do
     b = a * xe
     x = 0.0_dp
     call pcg(a, b, x, 1.0e-10_dp, 500, st)
     err = maxval(abs(x - xe))
     write (*, '(a,i3,a,i5,a,i4,a,l1,a,l1)') 'm=', m, ' nnz=', a%nnz, ' iters=', st%iters, &
          ' conv=', st%converged, ' errok=', err < 1.0e-7_dp
     x = 0.0_dp
     call pcg(a, b, x, 1.0e-10_dp, 500, st, precond=.true.)
     write (*, '(a,i4,a,es10.2)') '  jacobi iters=', st%iters, ' max|x|=', maxval(abs(x))
     write (*, '(a,3f12.6)') '  first three:', x(1:3)
     write (*, '(a,i6,i6)') '  rowptr ends:', a%rowptr(1), a%rowptr(n+1)
     deallocate(x, b, xe)
     call csr_free(a)
  end do
  print '(a,l2,i3)', 'freed:', associated(a%val), a%n
end program cg_main
