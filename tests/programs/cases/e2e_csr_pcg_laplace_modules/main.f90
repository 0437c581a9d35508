program cg_main
  use csr_mod
  use cg_solver
  implicit none
  type(csr_matrix) :: a
  real(wp), allocatable :: b(:), x(:), xt(:)
  type(cg_stats) :: st
  integer :: m, i
  logical :: pc
  do m = 4, 16, 6
    call csr_build_laplace(a, m)
    allocate (b(a%n), x(a%n), xt(a%n))
    xt = (/ (sin(0.1_wp * i), i = 1, a%n) /)
    b = a .times. xt
    do i = 0, 1
      pc = i == 1
      x = 0.0_wp
      call pcg(a, b, x, 1.0e-10_wp, 500, st, precond=pc)
      write (*, '(a,i3,a,i5,a,i5,a,l2,a,l2,a,l2)') 'm=', m, ' n=', a%n, ' nnz=', a%nnz, &
           ' pc=', pc, ' conv=', st%converged, ' err<1e-8:', maxval(abs(x - xt)) < 1.0e-8_wp
    end do
    write (*, '(a, 3f9.5)') '  x(1:3)=', x(1:3)
    write (*, '(a, f12.6)') '  sum(diag)=', sum(csr_diag(a))
    deallocate (b, x, xt)
  end do
end program cg_main
