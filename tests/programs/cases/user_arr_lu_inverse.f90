! LU factorization in place (Doolittle, no pivoting on a diagonally dominant
! matrix) in a subroutine with assumed-shape arguments; inverse by columns;
! determinant; and INTEGER pivot bookkeeping in a second routine.
module ua_lu_mod
  implicit none
contains
  subroutine lu_factor(a)
    real(8), intent(inout) :: a(:,:)
    integer :: k, n
    n = size(a, 1)
    do k = 1, n - 1
      a(k+1:, k) = a(k+1:, k) / a(k, k)
      a(k+1:, k+1:) = a(k+1:, k+1:) - spread(a(k+1:, k), 2, n-k) * spread(a(k, k+1:), 1, n-k)
    end do
  end subroutine lu_factor

  subroutine lu_solve(lu, b)
    real(8), intent(in) :: lu(:,:)
    real(8), intent(inout) :: b(:)
    integer :: i, n
    n = size(b)
    do i = 2, n
      b(i) = b(i) - sum(lu(i, 1:i-1) * b(1:i-1))
    end do
    do i = n, 1, -1
      b(i) = (b(i) - sum(lu(i, i+1:n) * b(i+1:n))) / lu(i, i)
    end do
  end subroutine lu_solve

  function inverse(a) result(ai)
    real(8), intent(in) :: a(:,:)
    real(8) :: ai(size(a,1), size(a,2))
    real(8) :: lu(size(a,1), size(a,2))
    integer :: j
    lu = a
    call lu_factor(lu)
    ai = 0.0d0
    do j = 1, size(a, 2)
      ai(j, j) = 1.0d0
      call lu_solve(lu, ai(:, j))
    end do
  end function inverse

  subroutine order_by_size(v, idx)
    real(8), intent(in) :: v(:)
    integer, intent(out) :: idx(:)
    logical :: used(size(v))
    integer :: i, loc(1)
    used = .false.
    do i = 1, size(v)
      loc = maxloc(abs(v), mask = .not. used)
      idx(i) = loc(1)
      used(loc(1)) = .true.
    end do
  end subroutine order_by_size
end module ua_lu_mod

program ua_lu_inverse
  use ua_lu_mod
  implicit none
  integer :: n, i, j
  real(8), allocatable :: a(:,:), ai(:,:), lu(:,:), e(:,:)
  integer, allocatable :: idx(:)
  real(8) :: det

  read (*,*) n
  allocate (a(n,n), ai(n,n), lu(n,n), e(n,n), idx(n))
  forall (i = 1:n, j = 1:n) a(i,j) = 1.0d0 / (1.0d0 + abs(i - j))
  forall (i = 1:n) a(i,i) = real(n, 8)
  lu = a
  call lu_factor(lu)
  det = product((/ (lu(i,i), i = 1, n) /))
  print '(a,es16.8)', 'det ', det
  ai = inverse(a)
  e = matmul(a, ai)
  forall (i = 1:n) e(i,i) = e(i,i) - 1.0d0
  print '(a,l2)', 'A*inv(A) = I ', maxval(abs(e)) < 1.0d-12
  print '(a,f14.10)', 'trace inv ', sum((/ (ai(i,i), i = 1, n) /))
  print '(4f14.10)', ai(1, :)
  call order_by_size(ai(:, 2), idx)
  print '(10i3)', idx
  print '(a,l2)', 'inverse symmetric ', maxval(abs(ai - transpose(ai))) < 1.0d-13
  print '(a,f14.10)', 'row sums of inv ', sum(sum(ai, dim=2))
end program ua_lu_inverse
