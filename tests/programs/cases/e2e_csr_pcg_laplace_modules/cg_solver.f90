module cg_solver
  use csr_mod
  implicit none
  private
  public :: pcg, cg_stats
  type cg_stats
    real(wp) :: resid
    integer :: iters
    logical :: converged
  end type cg_stats
contains
  subroutine pcg(a, b, x, tol, maxit, stats, precond)
    type(csr_matrix), intent(in) :: a
    real(wp), intent(in) :: b(:)
    real(wp), intent(inout) :: x(:)
    real(wp), intent(in) :: tol
    integer, intent(in) :: maxit
    type(cg_stats), intent(out) :: stats
    logical, intent(in), optional :: precond
    real(wp), dimension(size(b)) :: r, z, p, q, dinv
    real(wp) :: rho, rho_old, alpha, beta, bnorm
    logical :: use_pc
    integer :: it
    use_pc = .false.
    if (present(precond)) use_pc = precond
    if (use_pc) then
      dinv = 1.0_wp / csr_diag(a)
    else
      dinv = 1.0_wp
    end if
    bnorm = sqrt(dot_product(b, b))
    r = b - (a .times. x)
    z = dinv * r
    p = z
    rho = dot_product(r, z)
    stats%converged = .false.
    do it = 1, maxit
      q = a .times. p
      alpha = rho / dot_product(p, q)
      x = x + alpha * p
      r = r - alpha * q
      stats%resid = sqrt(dot_product(r, r)) / bnorm
      stats%iters = it
      if (stats%resid < tol) then
        stats%converged = .true.
        exit
      end if
      z = dinv * r
      rho_old = rho
      rho = dot_product(r, z)
      beta = rho / rho_old
      p = z + beta * p
    end do
  end subroutine pcg
end module cg_solver
