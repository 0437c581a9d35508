module ragged_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type row_t
    real(wp), pointer :: v(:) => null()
    integer, pointer :: col(:) => null()
  end type row_t
  type sparse_t
    integer :: n = 0
    type(row_t), pointer :: rows(:) => null()
  end type sparse_t
  real(wp), allocatable, save :: work(:)
contains
  subroutine build_laplacian(a, n)
    type(sparse_t), intent(out) :: a
    integer, intent(in) :: n
    integer :: i, k, nnz
    a%n = n
    allocate (a%rows(n))
    do i = 1, n
      nnz = 3
      if (i == 1 .or. i == n) nnz = 2
      allocate (a%rows(i)%v(nnz), a%rows(i)%col(nnz))
      k = 0
      if (i > 1) then
        k = k + 1; a%rows(i)%v(k) = -1.0_wp; a%rows(i)%col(k) = i - 1
      end if
      k = k + 1; a%rows(i)%v(k) = 2.0_wp + 0.01_wp*i; a%rows(i)%col(k) = i
      if (i < n) then
        k = k + 1; a%rows(i)%v(k) = -1.0_wp; a%rows(i)%col(k) = i + 1
      end if
    end do
  end subroutine build_laplacian

  function spmv(a, x) result(y)
    type(sparse_t), intent(in) :: a
    real(wp), intent(in) :: x(:)
    real(wp) :: y(a%n)
    integer :: i
    do i = 1, a%n
      y(i) = sum(a%rows(i)%v * x(a%rows(i)%col))
    end do
  end function spmv

  function diag_ptr(a, i) result(p)
    type(sparse_t), intent(in) :: a
    integer, intent(in) :: i
    real(wp), pointer :: p
    integer :: k
    nullify (p)
    do k = 1, size(a%rows(i)%col)
      if (a%rows(i)%col(k) == i) p => a%rows(i)%v(k)
    end do
  end function diag_ptr

  subroutine ensure_work(n)
    integer, intent(in) :: n
    if (allocated(work)) then
      if (size(work) >= n) return
      deallocate (work)
    end if
    allocate (work(2*n))
  end subroutine ensure_work

  subroutine cg(a, b, x, iters)
    type(sparse_t), intent(in) :: a
    real(wp), intent(in) :: b(:)
    real(wp), intent(inout) :: x(:)
    integer, intent(out) :: iters
    real(wp), dimension(size(b)) :: r, p, ap
    real(wp) :: rr, rr_new, alpha
    call ensure_work(size(b))
    r = b - spmv(a, x)
    p = r
    rr = dot_product(r, r)
    do iters = 1, 10*size(b)
      if (sqrt(rr) < 1.0e-12_wp) exit
      ap = spmv(a, p)
      alpha = rr/dot_product(p, ap)
      x = x + alpha*p
      r = r - alpha*ap
      rr_new = dot_product(r, r)
      p = r + (rr_new/rr)*p
      rr = rr_new
    end do
    work(1:size(b)) = r
  end subroutine cg

  subroutine free_sparse(a)
    type(sparse_t), intent(inout) :: a
    integer :: i
    do i = 1, a%n
      deallocate (a%rows(i)%v, a%rows(i)%col)
    end do
    deallocate (a%rows)
    a%n = 0
  end subroutine free_sparse
end module ragged_m

program ragged
  use ragged_m
  implicit none
  type(sparse_t) :: a
  real(wp), allocatable :: x(:), b(:)
  real(wp), pointer :: d
  integer :: n, it, i, total
  do n = 5, 40, 7
    call build_laplacian(a, n)
    allocate (x(n), b(n))
    b = (/ (sin(real(i, wp)), i = 1, n) /)
    x = 0.0_wp
    call cg(a, b, x, it)
    total = 0
    do i = 1, n
      total = total + size(a%rows(i)%v)
    end do
    write (*, '(i3, i4, l3, 2f12.7, l3)') n, total, it <= n + 1, x(1), x(n), &
        maxval(abs(spmv(a, x) - b)) < 1.0e-10_wp
    d => diag_ptr(a, n/2)
    write (*, '(a, f8.3, l3)') '  diag:', d, associated(d, a%rows(n/2)%v(2))
    d = d + 1.0_wp
    write (*, '(a, f8.3, i6)') '  changed:', a%rows(n/2)%v(2), size(work)
    call free_sparse(a)
    write (*, '(a, l2)') '  freed:', associated(a%rows)
    deallocate (x, b)
  end do
end program ragged
