! Module solvers that call small helpers of their own module (candidates
! for inline expansion): assumed-shape and explicit-shape dummies fed with
! strided sections and expressions, INTENT(INOUT) scalars, OPTIONAL
! arguments, and internal procedures reading and writing host arrays.
module ua_inline_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine axpy(alpha, x, y)
    real(dp), intent(in) :: alpha, x(:)
    real(dp), intent(inout) :: y(:)
    y = y + alpha * x
  end subroutine axpy

  real(dp) function nrm2(x)
    real(dp), intent(in) :: x(:)
    nrm2 = sqrt(sum(x * x))
  end function nrm2

  subroutine bump(n, by)
    integer, intent(inout) :: n
    integer, intent(in), optional :: by
    if (present(by)) then
      n = n + by
    else
      n = n + 1
    end if
  end subroutine bump

  subroutine fill(v, n, start)
    integer, intent(in) :: n
    real(dp), intent(out) :: v(n)
    real(dp), intent(in) :: start
    integer :: i
    do i = 1, n
      v(i) = start + i - 1
    end do
  end subroutine fill

  subroutine gram_schmidt(a, ncalls)
    real(dp), intent(inout) :: a(:,:)
    integer, intent(inout) :: ncalls
    integer :: j, k
    do j = 1, size(a, 2)
      do k = 1, j - 1
        call axpy(-dot_product(a(:,k), a(:,j)), a(:,k), a(:,j))
        call bump(ncalls)
      end do
      a(:,j) = a(:,j) / nrm2(a(:,j))
      call bump(ncalls, 10)
    end do
  end subroutine gram_schmidt

  subroutine power_iteration(a, v, lambda, iters)
    real(dp), intent(in) :: a(:,:)
    real(dp), intent(inout) :: v(:)
    real(dp), intent(out) :: lambda
    integer, intent(in) :: iters
    real(dp) :: w(size(v))
    integer :: it
    do it = 1, iters
      w = matmul(a, v)
      lambda = dot_product(v, w)
      v = w / nrm2(w)
    end do
  end subroutine power_iteration
end module ua_inline_mod

program ua_inline_helpers
  use ua_inline_mod
  implicit none
  integer :: n, i, j, calls
  real(dp), allocatable :: a(:,:), q(:,:), v(:), work(:)
  real(dp) :: lam

  read (*,*) n
  allocate (a(n,n), q(n,n), v(n), work(2*n))
  forall (i = 1:n, j = 1:n) a(i,j) = 1.0_dp / real(i + j, dp) + merge(1.0_dp, 0.0_dp, i == j)
  q = a
  calls = 0
  call gram_schmidt(q, calls)
  print '(a,i6)', 'helper calls counted ', calls
  print '(a,l2)', 'orthonormal ', maxval(abs(matmul(transpose(q), q) - identity(n))) < 1.0e-12_dp
  v = 1.0_dp
  call power_iteration(a, v, lam, 60)
  print '(a,f16.12)', 'dominant eigenvalue ', lam
  print '(4f14.10)', abs(v)
  call fill(work, 2*n, -3.0_dp)
  print '(a,f10.2)', 'filled ', sum(work)
  call fill(work(2:2*n:2), n, 100.0_dp)
  print '(6f8.1)', work
  call axpy(2.0_dp, work(2*n:1:-2), work(1:2*n:2))
  print '(6f8.1)', work
  call axpy(-1.0_dp, work(1:n) * 0.5_dp, work(n+1:2*n))
  print '(a,f12.4)', 'norm ', nrm2(work(::3))
  call scale_rows()
  print '(a,f14.8)', 'scaled trace ', sum((/ (a(i,i), i = 1, n) /))
contains
  function identity(m) result(e)
    integer, intent(in) :: m
    real(dp) :: e(m,m)
    integer :: k
    e = 0.0_dp
    forall (k = 1:m) e(k,k) = 1.0_dp
  end function identity
  subroutine scale_rows()
    integer :: r
    do r = 1, n
      a(r,:) = a(r,:) / maxval(abs(a(r,:)))
    end do
  end subroutine scale_rows
end program ua_inline_helpers
