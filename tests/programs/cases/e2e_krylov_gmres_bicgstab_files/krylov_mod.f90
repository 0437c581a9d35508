module krylov_kit
  use gm_kinds
  implicit none
  private
  public :: gmres_restarted, bicgstab, solve_stats, report

  type solve_stats
    character(len=8) :: name = '?'
    integer :: iters = 0
    integer :: restarts = 0
    real(dp) :: resid = -1.0_dp
    logical :: converged = .false.
  end type solve_stats

contains

  subroutine gmres_restarted(apply, precond, b, x, m, tol, maxit, st)
    interface
      subroutine apply(v, w)
        use gm_kinds
        real(dp), intent(in) :: v(:)
        real(dp), intent(out) :: w(:)
      end subroutine apply
      subroutine precond(v, w)
        use gm_kinds
        real(dp), intent(in) :: v(:)
        real(dp), intent(out) :: w(:)
      end subroutine precond
    end interface
    real(dp), intent(in) :: b(:)
    real(dp), intent(inout) :: x(:)
    integer, intent(in) :: m, maxit
    real(dp), intent(in) :: tol
    type(solve_stats), intent(out) :: st
    real(dp) :: v(size(b), m + 1), h(m + 1, m), cs(m), sn(m), g(m + 1), y(m)
    real(dp) :: r(size(b)), w(size(b)), z(size(b)), bnorm, temp
    integer :: j, i, k

    st%name = 'gmres'
    bnorm = sqrt(dot_product(b, b))
    if (bnorm == 0.0_dp) bnorm = 1.0_dp
    outer: do
      call apply(x, w)
      r = b - w
      g = 0.0_dp
      g(1) = sqrt(sum(r**2))
      st%resid = g(1) / bnorm
      if (st%resid < tol) then
        st%converged = .true.
        exit outer
      end if
      if (st%iters >= maxit) exit outer
      v(:, 1) = r / g(1)
      h = 0.0_dp
      k = 0
      inner: do j = 1, m
        k = j
        call precond(v(:, j), z)
        call apply(z, w)
        do i = 1, j
          h(i, j) = dot_product(w, v(:, i))
          w = w - h(i, j) * v(:, i)
        end do
        h(j + 1, j) = sqrt(dot_product(w, w))
        if (h(j + 1, j) > 0.0_dp) v(:, j + 1) = w / h(j + 1, j)
        do i = 1, j - 1
          temp = cs(i) * h(i, j) + sn(i) * h(i + 1, j)
          h(i + 1, j) = -sn(i) * h(i, j) + cs(i) * h(i + 1, j)
          h(i, j) = temp
        end do
        call givens(h(j, j), h(j + 1, j), cs(j), sn(j))
        h(j, j) = cs(j) * h(j, j) + sn(j) * h(j + 1, j)
        h(j + 1, j) = 0.0_dp
        g(j + 1) = -sn(j) * g(j)
        g(j) = cs(j) * g(j)
        st%iters = st%iters + 1
        st%resid = abs(g(j + 1)) / bnorm
        if (st%resid < tol .or. st%iters >= maxit) exit inner
      end do inner
      ! back substitution on the k-by-k triangle
      do i = k, 1, -1
        y(i) = (g(i) - dot_product(h(i, i+1:k), y(i+1:k))) / h(i, i)
      end do
      w = matmul(v(:, 1:k), y(1:k))
      call precond(w, z)
      x = x + z
      st%restarts = st%restarts + 1
      if (st%resid < tol) then
        st%converged = .true.
        exit outer
      end if
      if (st%iters >= maxit) exit outer
    end do outer
  end subroutine gmres_restarted

  pure subroutine givens(a, b, c, s)
    real(dp), intent(in) :: a, b
    real(dp), intent(out) :: c, s
    real(dp) :: t
    if (b == 0.0_dp) then
      c = 1.0_dp; s = 0.0_dp
    else if (abs(b) > abs(a)) then
      t = a / b
      s = 1.0_dp / sqrt(1.0_dp + t * t)
      c = s * t
    else
      t = b / a
      c = 1.0_dp / sqrt(1.0_dp + t * t)
      s = c * t
    end if
  end subroutine givens

  subroutine bicgstab(apply, b, x, tol, maxit, st)
    interface
      subroutine apply(v, w)
        use gm_kinds
        real(dp), intent(in) :: v(:)
        real(dp), intent(out) :: w(:)
      end subroutine apply
    end interface
    real(dp), intent(in) :: b(:)
    real(dp), intent(inout) :: x(:)
    real(dp), intent(in) :: tol
    integer, intent(in) :: maxit
    type(solve_stats), intent(out) :: st
    real(dp), dimension(size(b)) :: r, rhat, p, vv, s, t
    real(dp) :: rho, rho_old, alpha, omega, beta, bnorm
    st%name = 'bicgstab'
    bnorm = max(sqrt(sum(b * b)), tiny(1.0_dp))
    call apply(x, vv)
    r = b - vv
    st%resid = sqrt(sum(r**2)) / bnorm
    if (st%resid < tol) then
      st%converged = .true.
      return
    end if
    rhat = r
    rho_old = 1.0_dp; alpha = 1.0_dp; omega = 1.0_dp
    vv = 0.0_dp; p = 0.0_dp
    do while (st%iters < maxit)
      st%iters = st%iters + 1
      rho = dot_product(rhat, r)
      beta = (rho / rho_old) * (alpha / omega)
      p = r + beta * (p - omega * vv)
      call apply(p, vv)
      alpha = rho / dot_product(rhat, vv)
      s = r - alpha * vv
      if (sqrt(sum(s**2)) / bnorm < tol) then
        x = x + alpha * p
        st%resid = sqrt(sum(s**2)) / bnorm
        st%converged = .true.
        return
      end if
      call apply(s, t)
      omega = dot_product(t, s) / dot_product(t, t)
      x = x + alpha * p + omega * s
      r = s - omega * t
      st%resid = sqrt(sum(r**2)) / bnorm
      if (st%resid < tol) then
        st%converged = .true.
        return
      end if
      rho_old = rho
    end do
  end subroutine bicgstab

  subroutine report(st, x, xref)
    type(solve_stats), intent(in) :: st
    real(dp), intent(in) :: x(:), xref(:)
    character(len=3) :: flag
    flag = merge('yes', 'no ', st%converged)
    write (*, '(a8,": conv=",a3," err<1e-6 ",l1," it<=",i0,1x,l1)') &
         st%name, flag, maxval(abs(x - xref)) < 1.0e-6_dp, size(x) * 40, st%iters <= size(x) * 40
  end subroutine report
end module krylov_kit
