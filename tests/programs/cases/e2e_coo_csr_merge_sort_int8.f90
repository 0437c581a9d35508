module msort
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
  interface merge_sort
    module procedure sort_i8, sort_r8
  end interface
contains
  recursive subroutine sort_i8(key, perm, lo, hi, work)
    integer(i8), intent(inout) :: key(:)
    integer, intent(inout) :: perm(:), work(:)
    integer, intent(in) :: lo, hi
    integer :: mid, i, j, k
    if (hi <= lo) return
    mid = (lo + hi) / 2
    call sort_i8(key, perm, lo, mid, work)
    call sort_i8(key, perm, mid+1, hi, work)
    i = lo; j = mid + 1; k = lo
    do while (i <= mid .and. j <= hi)
      if (key(perm(j)) < key(perm(i))) then
        work(k) = perm(j); j = j + 1
      else
        work(k) = perm(i); i = i + 1
      end if
      k = k + 1
    end do
    if (i <= mid) work(k:hi) = perm(i:mid)
    if (j <= hi) work(k:hi) = perm(j:hi)
    perm(lo:hi) = work(lo:hi)
  end subroutine sort_i8
  recursive subroutine sort_r8(key, perm, lo, hi, work)
    real(kind(1d0)), intent(inout) :: key(:)
    integer, intent(inout) :: perm(:), work(:)
    integer, intent(in) :: lo, hi
    integer :: mid, i, j, k
    if (hi <= lo) return
    mid = (lo + hi) / 2
    call sort_r8(key, perm, lo, mid, work)
    call sort_r8(key, perm, mid+1, hi, work)
    i = lo; j = mid + 1; k = lo
    do while (i <= mid .and. j <= hi)
      if (key(perm(j)) < key(perm(i))) then
        work(k) = perm(j); j = j + 1
      else
        work(k) = perm(i); i = i + 1
      end if
      k = k + 1
    end do
    if (i <= mid) work(k:hi) = perm(i:mid)
    if (j <= hi) work(k:hi) = perm(j:hi)
    perm(lo:hi) = work(lo:hi)
  end subroutine sort_r8
end module msort

module sparse_fmt
  use msort
  implicit none
  integer, parameter :: dp = kind(1d0)
  type coo_matrix
    integer :: nrow, ncol, nnz
    integer, pointer :: row(:), col(:)
    real(dp), pointer :: val(:)
  end type
  type csr_matrix
    integer :: nrow
    integer, pointer :: ptr(:), idx(:)
    real(dp), pointer :: val(:)
  end type
contains
  function key_of(r, c, ncol) result(k)
    integer, intent(in) :: r, c, ncol
    integer(i8) :: k
    k = int(r - 1, i8) * int(ncol, i8) + int(c - 1, i8)
  end function
  subroutine to_csr(a, b)
    type(coo_matrix), intent(in) :: a
    type(csr_matrix), intent(out) :: b
    integer(i8), allocatable :: keys(:)
    integer, allocatable :: perm(:), work(:)
    integer :: i, n, p
    allocate(keys(a%nnz), perm(a%nnz), work(a%nnz))
    do i = 1, a%nnz
      keys(i) = key_of(a%row(i), a%col(i), a%ncol)
      perm(i) = i
    end do
    call merge_sort(keys, perm, 1, a%nnz, work)
    b%nrow = a%nrow
    allocate(b%ptr(a%nrow + 1), b%idx(a%nnz), b%val(a%nnz))
    b%ptr = 0
    n = 0
    do i = 1, a%nnz
      p = perm(i)
      if (n > 0) then
        if (keys(perm(i-1)) == keys(p)) then
          b%val(n) = b%val(n) + a%val(p)
          cycle
        end if
      end if
      n = n + 1
      b%idx(n) = a%col(p)
      b%val(n) = a%val(p)
      b%ptr(a%row(p) + 1) = b%ptr(a%row(p) + 1) + 1
    end do
    b%ptr(1) = 1
    do i = 2, a%nrow + 1
      b%ptr(i) = b%ptr(i) + b%ptr(i-1)
    end do
    deallocate(keys, perm, work)
  end subroutine to_csr
  function csr_matvec(b, x) result(y)
    type(csr_matrix), intent(in) :: b
    real(dp), intent(in) :: x(:)
    real(dp) :: y(b%nrow)
    integer :: i
    do i = 1, b%nrow
      y(i) = dot_product(b%val(b%ptr(i):b%ptr(i+1)-1), x(b%idx(b%ptr(i):b%ptr(i+1)-1)))
    end do
  end function csr_matvec
end module sparse_fmt

program coo_to_csr
  use sparse_fmt
  implicit none
  type(coo_matrix) :: a
  type(csr_matrix) :: b
  integer :: i, k, seed
  real(dp) :: x(6), dense(6,6), y(6)
  real(dp) :: rk(5)
  integer :: rp(5), rw(5)
  integer(i8) :: big(4)
  integer :: bp(4), bw(4)
  a%nrow = 6; a%ncol = 6; a%nnz = 14
  allocate(a%row(14), a%col(14), a%val(14))
  seed = 7
  dense = 0
  do k = 1, 14
    seed = mod(seed * 37 + 11, 101)
    a%row(k) = 1 + mod(seed, 6)
    a%col(k) = 1 + mod(seed / 6, 6)
    a%val(k) = real(k, dp) * 0.5_dp
    dense(a%row(k), a%col(k)) = dense(a%row(k), a%col(k)) + a%val(k)
  end do
  call to_csr(a, b)
  write (*, '(a,7i4)') 'ptr', b%ptr
  write (*, '(a,i3)') 'nnz after merge', b%ptr(b%nrow+1) - 1
  do i = 1, b%nrow
    write (*, '(i2,a,8(i2,f6.1))') i, ':', (b%idx(k), b%val(k), k = b%ptr(i), b%ptr(i+1)-1)
  end do
  x = (/ (real(i, dp), i = 1, 6) /)
  y = csr_matvec(b, x)
  write (*, '(a,6f8.2)') 'y  ', y
  write (*, '(a,l2)') 'matches dense', all(abs(y - matmul(dense, x)) < 1e-12_dp)
  rk = (/ 3.5_dp, -1.0_dp, 2.25_dp, -1.0_dp, 0.0_dp /)
  rp = (/ (i, i = 1, 5) /)
  call merge_sort(rk, rp, 1, 5, rw)
  write (*, '(a,5i2)') 'stable order', rp
  big = (/ 9000000000_i8, -5_i8, huge(1_i8), 4294967296_i8 /)
  bp = (/ 1, 2, 3, 4 /)
  call merge_sort(big, bp, 1, 4, bw)
  write (*, '(a,4i2)') 'int8 order', bp
  write (*, '(i20)') big(bp)
end program coo_to_csr
