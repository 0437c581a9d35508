module csr_mod
  implicit none
  type csr
    integer :: n, nnz
    integer, allocatable :: rowptr(:), col(:)
    real(8), allocatable :: val(:)
  end type csr
contains
  subroutine build_lap(a, n)
    type(csr), intent(out) :: a
    integer, intent(in) :: n
    integer :: i, k
    a%n = n
    a%nnz = 3*n - 2
    allocate(a%rowptr(n+1), a%col(a%nnz), a%val(a%nnz))
    k = 0
    a%rowptr(1) = 1
    do i = 1, n
      if (i > 1) then
        k = k + 1; a%col(k) = i-1; a%val(k) = -1.0d0
      end if
      k = k + 1; a%col(k) = i; a%val(k) = 4.0d0
      if (i < n) then
        k = k + 1; a%col(k) = i+1; a%val(k) = -1.0d0
      end if
      a%rowptr(i+1) = k + 1
    end do
  end subroutine build_lap
  function matvec(a, x) result(y)
    type(csr), intent(in) :: a
    real(8), intent(in) :: x(:)
    real(8) :: y(size(x))
    integer :: i, k
    do i = 1, a%n
      y(i) = 0.0d0
      do k = a%rowptr(i), a%rowptr(i+1)-1
        y(i) = y(i) + a%val(k) * x(a%col(k))
      end do
    end do
  end function matvec
  subroutine cg(a, b, x, iters, res)
    type(csr), intent(in) :: a
    real(8), intent(in) :: b(:)
    real(8), intent(inout) :: x(:)
    integer, intent(out) :: iters
    real(8), intent(out) :: res
    real(8), allocatable :: r(:), p(:), ap(:)
    real(8) :: rr, rrnew, alpha
    integer :: n
    n = size(b)
    allocate(r(n), p(n), ap(n))
    r = b - matvec(a, x)
    p = r
    rr = dot_product(r, r)
    iters = 0
    do while (sqrt(rr) > 1.0d-12 .and. iters < 100)
      ap = matvec(a, p)
      alpha = rr / dot_product(p, ap)
      x = x + alpha * p
      r = r - alpha * ap
      rrnew = dot_product(r, r)
      p = r + (rrnew/rr) * p
      rr = rrnew
      iters = iters + 1
    end do
    res = sqrt(rr)
    deallocate(r, p, ap)
  end subroutine cg
end module csr_mod

program csr_solve
  use csr_mod
  implicit none
  type(csr) :: a
  real(8), allocatable :: x(:), b(:), y(:)
  integer :: n, it, i
  real(8) :: res
  n = 12
  call build_lap(a, n)
  allocate(x(n), b(n), y(n))
  do i = 1, n
    b(i) = real(i, 8)
  end do
  x = 0.0d0
  call cg(a, b, x, it, res)
  write(*,'(a,i4,a,l2)') 'iters', it, ' conv', res < 1.0d-10
  write(*,'(4f14.9)') x
  y = matvec(a, x)
  write(*,'(a,es12.3)') 'maxerr', maxval(abs(y - b))
  write(*,'(a,3i4)') 'nnz rows', a%nnz, size(a%rowptr), a%rowptr(n+1)
  write(*,'(a,f10.4)') 'sumval', sum(a%val)
  deallocate(a%rowptr, a%col, a%val)
  write(*,*) allocated(a%val)
end program csr_solve
