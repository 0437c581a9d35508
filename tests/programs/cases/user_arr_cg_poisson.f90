! Conjugate gradients for the 2-D Poisson problem, the operator applied in
! array syntax on an ALLOCATABLE grid with a halo; sizes from input.
module ua_cg_ops
  implicit none
  integer, parameter :: wp = selected_real_kind(12)
contains
  subroutine apply_a(p, q, n)
    integer, intent(in) :: n
    real(wp), intent(in) :: p(0:n+1, 0:n+1)
    real(wp), intent(out) :: q(0:n+1, 0:n+1)
    q = 0.0_wp
    q(1:n,1:n) = 4.0_wp * p(1:n,1:n) - p(0:n-1,1:n) - p(2:n+1,1:n) &
                 - p(1:n,0:n-1) - p(1:n,2:n+1)
  end subroutine apply_a

  real(wp) function dot2(a, b, n)
    integer, intent(in) :: n
    real(wp), intent(in) :: a(0:n+1, 0:n+1), b(0:n+1, 0:n+1)
    dot2 = sum(a(1:n,1:n) * b(1:n,1:n))
  end function dot2
end module ua_cg_ops

program ua_cg_poisson
  use ua_cg_ops
  implicit none
  integer :: n, it, maxit, i, j
  real(wp), allocatable :: x(:,:), r(:,:), p(:,:), q(:,:), f(:,:), chk(:,:)
  real(wp) :: alpha, beta, rr, rrnew, tol, h

  read (*,*) n, maxit, tol
  allocate (x(0:n+1,0:n+1), r(0:n+1,0:n+1), p(0:n+1,0:n+1), q(0:n+1,0:n+1), &
            f(0:n+1,0:n+1), chk(0:n+1,0:n+1))
  h = 1.0_wp / (n + 1)
  f = 0.0_wp
  forall (i = 1:n, j = 1:n) f(i,j) = h*h * real(i*(n+1-i) + j*(n+1-j), wp) * h*h
  x = 0.0_wp
  r = f
  p = r
  rr = dot2(r, r, n)
  do it = 1, maxit
    call apply_a(p, q, n)
    alpha = rr / dot2(p, q, n)
    x = x + alpha * p
    r = r - alpha * q
    rrnew = dot2(r, r, n)
    if (sqrt(rrnew) < tol) exit
    beta = rrnew / rr
    p = r + beta * p
    rr = rrnew
  end do
  print '(a,l2)', 'converged ', it <= maxit
  print '(a,l2)', 'iterations at most n*n ', it <= n*n
  call apply_a(x, chk, n)
  print '(a,l2)', 'residual ok ', maxval(abs(chk(1:n,1:n) - f(1:n,1:n))) < 10*tol
  print '(a,f16.10)', 'sum x ', sum(x)
  print '(a,f16.10)', 'max x ', maxval(x)
  print '(a,2i4)', 'at ', maxloc(x(1:n/2,1:n/2))
  print '(a,l2)', 'symmetric ', maxval(abs(x - transpose(x))) < 1.0e-9_wp
  print '(4f16.10)', x(1:n:max(1,n/4), (n+1)/2)
  print '(a,i3)', 'kind ', kind(x)
end program ua_cg_poisson
