module csr_sparse
  implicit none
  private
  public :: csr_matrix, csr_build, csr_matvec, csr_to_dense, cg_solve, csr_diag
  integer, parameter, public :: dp = kind(1.0d0)

  type csr_matrix
    integer :: n = 0, nnz = 0
    integer, allocatable :: rowptr(:), colind(:)
    real(dp), allocatable :: val(:)
  end type csr_matrix

contains

  subroutine csr_build(a, n, ri, ci, v)
    type(csr_matrix), intent(out) :: a
    integer, intent(in) :: n, ri(:), ci(:)
    real(dp), intent(in) :: v(:)
    integer :: k, r, pos, cnt(n), j, tmpc
    real(dp) :: tmpv
    a%n = n
    a%nnz = size(v)
    allocate(a%rowptr(n+1), a%colind(a%nnz), a%val(a%nnz))
    cnt = 0
    do k = 1, size(ri)
      cnt(ri(k)) = cnt(ri(k)) + 1
    end do
    a%rowptr(1) = 1
    do r = 1, n
      a%rowptr(r+1) = a%rowptr(r) + cnt(r)
    end do
    cnt = 0
    do k = 1, size(ri)
      r = ri(k)
      pos = a%rowptr(r) + cnt(r)
      a%colind(pos) = ci(k)
      a%val(pos) = v(k)
      cnt(r) = cnt(r) + 1
    end do
    ! insertion sort columns within each row
    do r = 1, n
      do k = a%rowptr(r) + 1, a%rowptr(r+1) - 1
        tmpc = a%colind(k); tmpv = a%val(k)
        j = k - 1
        do while (j >= a%rowptr(r))
          if (a%colind(j) <= tmpc) exit
          a%colind(j+1) = a%colind(j); a%val(j+1) = a%val(j)
          j = j - 1
        end do
        a%colind(j+1) = tmpc; a%val(j+1) = tmpv
      end do
    end do
  end subroutine csr_build

  function csr_matvec(a, x) result(y)
    type(csr_matrix), intent(in) :: a
    real(dp), intent(in) :: x(:)
    real(dp) :: y(a%n)
    integer :: r, k
    do r = 1, a%n
      y(r) = 0.0_dp
      do k = a%rowptr(r), a%rowptr(r+1) - 1
        y(r) = y(r) + a%val(k) * x(a%colind(k))
      end do
    end do
  end function csr_matvec

  function csr_to_dense(a) result(d)
    type(csr_matrix), intent(in) :: a
    real(dp) :: d(a%n, a%n)
    integer :: r, k
    d = 0.0_dp
    do r = 1, a%n
      forall (k = a%rowptr(r):a%rowptr(r+1)-1) d(r, a%colind(k)) = a%val(k)
    end do
  end function csr_to_dense

  function csr_diag(a) result(dg)
    type(csr_matrix), intent(in) :: a
    real(dp) :: dg(a%n)
    integer :: r, k
    dg = 0.0_dp
    do r = 1, a%n
      do k = a%rowptr(r), a%rowptr(r+1) - 1
        if (a%colind(k) == r) dg(r) = a%val(k)
      end do
    end do
  end function csr_diag

  subroutine cg_solve(a, b, x, tol, maxit, iters, precond)
    type(csr_matrix), intent(in) :: a
    real(dp), intent(in) :: b(:), tol
    real(dp), intent(inout) :: x(:)
    integer, intent(in) :: maxit
    integer, intent(out) :: iters
    logical, intent(in), optional :: precond
    real(dp), allocatable :: r(:), p(:), q(:), z(:), minv(:)
    real(dp) :: rz, rz_old, alpha, beta, bnorm
    logical :: usep
    usep = .false.
    if (present(precond)) usep = precond
    allocate(r(a%n), p(a%n), q(a%n), z(a%n), minv(a%n))
    minv = 1.0_dp
    if (usep) minv = 1.0_dp / csr_diag(a)
    r = b - csr_matvec(a, x)
    z = minv * r
    p = z
    rz = dot_product(r, z)
    bnorm = sqrt(dot_product(b, b))
    iters = 0
    do while (iters < maxit)
      if (sqrt(dot_product(r, r)) <= tol * bnorm) exit
      iters = iters + 1
      q = csr_matvec(a, p)
      alpha = rz / dot_product(p, q)
      x = x + alpha * p
      r = r - alpha * q
      z = minv * r
      rz_old = rz
      rz = dot_product(r, z)
      beta = rz / rz_old
      p = z + beta * p
    end do
    deallocate(r, p, q, z, minv)
  end subroutine cg_solve
end module csr_sparse
