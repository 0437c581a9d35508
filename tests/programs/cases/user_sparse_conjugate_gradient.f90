module sparse_csr
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type csr_matrix
    integer :: n = 0, nnz = 0
    integer, pointer :: rowptr(:) => null(), col(:) => null()
    real(dp), pointer :: val(:) => null()
  end type csr_matrix
contains
  subroutine from_dense(a, m)
    real(dp), intent(in) :: a(:, :)
    type(csr_matrix), intent(out) :: m
    integer :: i, j, k
    m%n = size(a, 1)
    m%nnz = count(a /= 0.0_dp)
    allocate(m%rowptr(m%n + 1), m%col(m%nnz), m%val(m%nnz))
    k = 0
    m%rowptr(1) = 1
    do i = 1, m%n
      m%col(k + 1:k + count(a(i, :) /= 0.0_dp)) = pack((/ (j, j = 1, size(a, 2)) /), a(i, :) /= 0.0_dp)
      m%val(k + 1:k + count(a(i, :) /= 0.0_dp)) = pack(a(i, :), a(i, :) /= 0.0_dp)
      k = k + count(a(i, :) /= 0.0_dp)
      m%rowptr(i + 1) = k + 1
    end do
  end subroutine from_dense

  function matvec(m, x) result(y)
    type(csr_matrix), intent(in) :: m
    real(dp), intent(in) :: x(:)
    real(dp) :: y(m%n)
    integer :: i, lo, hi
    do i = 1, m%n
      lo = m%rowptr(i)
      hi = m%rowptr(i + 1) - 1
      y(i) = sum(m%val(lo:hi) * x(m%col(lo:hi)))
    end do
  end function matvec

  subroutine conjugate_gradient(m, b, x, iters)
    type(csr_matrix), intent(in) :: m
    real(dp), intent(in) :: b(:)
    real(dp), intent(out) :: x(:)
    integer, intent(out) :: iters
    real(dp) :: r(size(b)), p(size(b)), ap(size(b)), rr, rr_new, alpha
    x = 0.0_dp
    r = b
    p = r
    rr = dot_product(r, r)
    do iters = 1, 100
      ap = matvec(m, p)
      alpha = rr / dot_product(p, ap)
      x = x + alpha * p
      r = r - alpha * ap
      rr_new = dot_product(r, r)
      if (sqrt(rr_new) < 1.0e-12_dp) exit
      p = r + (rr_new / rr) * p
      rr = rr_new
    end do
  end subroutine conjugate_gradient
end module sparse_csr

program sparse_solve
  use sparse_csr
  implicit none
  integer, parameter :: n = 8
  real(dp) :: a(n, n), b(n), x(n), xs(n)
  type(csr_matrix) :: m
  integer :: i, iters
  a = 0.0_dp
  do i = 1, n
    a(i, i) = 4.0_dp
    if (i > 1) a(i, i - 1) = -1.0_dp
    if (i < n) a(i, i + 1) = -1.0_dp
  end do
  a(1, n) = -1.0_dp
  a(n, 1) = -1.0_dp
  call from_dense(a, m)
  write (*, '(a, 2i4)') 'n nnz ', m%n, m%nnz
  write (*, '(a, 9i4)') 'rowptr ', m%rowptr
  write (*, '(a, 24i3)') 'cols ', m%col
  xs = (/ (real(i, dp), i = 1, n) /)
  b = matvec(m, xs)
  write (*, '(a, 8f7.1)') 'b ', b
  write (*, '(a, l1)') 'matches dense: ', all(b == matmul(a, xs))
  call conjugate_gradient(m, b, x, iters)
  write (*, '(a, 8f9.5)') 'x ', x
  write (*, '(a, l1, l2)') 'solved: ', maxval(abs(x - xs)) < 1.0e-9_dp, iters < 20
  write (*, '(a, 8i3)') 'gather repeats ', m%col((/ 1, 1, 2, 3, 3, 3 /))
end program sparse_solve
