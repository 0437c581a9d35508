module problem_ops
  use gm_kinds
  implicit none
  integer, save :: n_grid = 0
  real(dp), save :: shift = 0.0_dp, conv = 0.0_dp
  integer, save :: n_apply = 0
contains
  ! 1-D convection-diffusion: -u'' + conv*u' + shift*u, Dirichlet
  subroutine cd_apply(v, w)
    real(dp), intent(in) :: v(:)
    real(dp), intent(out) :: w(:)
    integer :: n
    real(dp) :: hh
    n = size(v)
    hh = 1.0_dp / (n + 1)
    n_apply = n_apply + 1
    w = (2.0_dp / hh**2 + shift) * v
    w(2:n) = w(2:n) - (1.0_dp / hh**2 + conv / (2 * hh)) * v(1:n-1)
    w(1:n-1) = w(1:n-1) - (1.0_dp / hh**2 - conv / (2 * hh)) * v(2:n)
  end subroutine cd_apply

  subroutine jacobi_prec(v, w)
    real(dp), intent(in) :: v(:)
    real(dp), intent(out) :: w(:)
    real(dp) :: hh
    hh = 1.0_dp / (size(v) + 1)
    w = v / (2.0_dp / hh**2 + shift)
  end subroutine jacobi_prec

  subroutine no_prec(v, w)
    real(dp), intent(in) :: v(:)
    real(dp), intent(out) :: w(:)
    w = v
  end subroutine no_prec
end module problem_ops

program krylov_demo
  use gm_kinds
  use krylov_kit
  use problem_ops
  implicit none
  integer, parameter :: n = 40
  real(dp) :: xref(n), b(n), x(n)
  type(solve_stats) :: st
  integer :: i, case_no
  integer :: restart_len(3) = (/ 5, 10, 40 /)

  xref = (/ (sin(3.0_dp * i / n) + 0.1_dp * i, i = 1, n) /)
  do case_no = 1, 3
    select case (case_no)
    case (1); shift = 0.0_dp;  conv = 0.0_dp
    case (2); shift = 10.0_dp; conv = 20.0_dp
    case (3); shift = 1.0_dp;  conv = -50.0_dp
    end select
    call cd_apply(xref, b)
    write (*, '("case ",i0,": shift=",f5.1," conv=",f6.1)') case_no, shift, conv
    do i = 1, size(restart_len)
      x = 0.0_dp
      n_apply = 0
      call gmres_restarted(cd_apply, no_prec, b, x, restart_len(i), 1.0e-10_dp, 4000, st)
      call report(st, x, xref)
      write (*, '(2x,"m=",i2," applies=its+restarts ",l1)') restart_len(i), &
           n_apply == st%iters + st%restarts
      if (restart_len(i) == n) write (*, '(2x,"full: its=",i0," restarts=",i0)') st%iters, st%restarts
    end do
    x = 0.0_dp
    call gmres_restarted(cd_apply, jacobi_prec, b, x, 20, 1.0e-10_dp, 4000, st)
    call report(st, x, xref)
    x = 0.0_dp
    call bicgstab(cd_apply, b, x, 1.0e-11_dp, 500, st)
    call report(st, x, xref)
  end do
  ! a zero right-hand side converges at once
  b = 0.0_dp; x = 0.0_dp
  call bicgstab(cd_apply, b, x, 1.0e-10_dp, 10, st)
  write (*, '("zero rhs: ",l1,1x,i0,1x,es9.2)') st%converged, st%iters, st%resid
end program krylov_demo
