module cg_solver
  use sparse_mod
  implicit none
  private
  public :: pcg
contains
  subroutine pcg(a, b, x, tol, maxit, stats, precond)
    type(csr_matrix), intent(in) :: a
    real(dp), intent(in) :: b(:)
    real(dp), intent(inout) :: x(:)
    real(dp), intent(in) :: tol
    integer, intent(in) :: maxit
    type(cg_stats), intent(out) :: stats
    logical, intent(in), optional :: precond
    real(dp), dimension(size(b)) :: r, z, p, q, dinv
    real(dp) :: rho, rho_old, alpha, beta, bnorm
    logical :: usep
    integer :: it
    usep = .false.
    if (present(precond)) usep = precond
    if (usep) then
       dinv = 1.0_dp / diag_of(a)
    else
       dinv = 1.0_dp
    end if
    r = b - a * x
    bnorm = sqrt(dot_product(b, b))
    if (bnorm == 0.0_dp) bnorm = 1.0_dp
    rho_old = 1.0_dp
    stats%converged = .false.
    do it = 1, maxit
       z = dinv * r
       rho = dot_product(r, z)
       if (it == 1) then
          p = z
       else
          beta = rho / rho_old
          p = z + beta * p
       end if
       q = a * p
       alpha = rho / dot_product(p, q)
       x = x + alpha * p
       r = r - alpha * q
       rho_old = rho
       stats%resid = sqrt(dot_product(r, r)) / bnorm
       stats%iters = it
       if (stats%resid < tol) then
          stats%converged = .true.
          exit
       end if
    end do
  end subroutine pcg
end module cg_solver
