! Sparse vectors: sorted index and value arrays held by POINTER
! components; functions return POINTER arrays and new vectors.
module sparse_vec
  implicit none
  private
  type, public :: spvec
    integer :: n = 0                       ! logical length
    integer, pointer :: idx(:) => null()
    real, pointer :: val(:) => null()
  end type spvec
  public :: from_dense, to_dense, nnz, spdot, spadd, free_vec, gather, &
            positive_part, indices_above, spscale, set_entry
contains
  function from_dense(d) result(v)
    real, intent(in) :: d(:)
    type(spvec) :: v
    integer :: k, m
    v%n = size(d)
    m = count(d /= 0.0)
    allocate (v%idx(m), v%val(m))
    m = 0
    do k = 1, size(d)
      if (d(k) /= 0.0) then
        m = m + 1
        v%idx(m) = k
        v%val(m) = d(k)
      end if
    end do
  end function from_dense

  function to_dense(v) result(d)
    type(spvec), intent(in) :: v
    real :: d(v%n)
    d = 0.0
    if (associated(v%idx)) d(v%idx) = v%val
  end function to_dense

  integer function nnz(v)
    type(spvec), intent(in) :: v
    nnz = 0
    if (associated(v%idx)) nnz = size(v%idx)
  end function nnz

  real function spdot(a, b)
    type(spvec), intent(in) :: a, b
    integer :: i, j
    spdot = 0.0
    i = 1; j = 1
    do while (i <= nnz(a) .and. j <= nnz(b))
      if (a%idx(i) == b%idx(j)) then
        spdot = spdot + a%val(i) * b%val(j)
        i = i + 1; j = j + 1
      else if (a%idx(i) < b%idx(j)) then
        i = i + 1
      else
        j = j + 1
      end if
    end do
  end function spdot

  function spadd(a, b) result(c)
    type(spvec), intent(in) :: a, b
    type(spvec) :: c
    integer, pointer :: ti(:)
    real, pointer :: tv(:)
    integer :: i, j, m
    allocate (ti(nnz(a) + nnz(b)), tv(nnz(a) + nnz(b)))
    i = 1; j = 1; m = 0
    do while (i <= nnz(a) .or. j <= nnz(b))
      m = m + 1
      if (j > nnz(b)) then
        ti(m) = a%idx(i); tv(m) = a%val(i); i = i + 1
      else if (i > nnz(a)) then
        ti(m) = b%idx(j); tv(m) = b%val(j); j = j + 1
      else if (a%idx(i) == b%idx(j)) then
        ti(m) = a%idx(i); tv(m) = a%val(i) + b%val(j); i = i + 1; j = j + 1
        if (tv(m) == 0.0) m = m - 1
      else if (a%idx(i) < b%idx(j)) then
        ti(m) = a%idx(i); tv(m) = a%val(i); i = i + 1
      else
        ti(m) = b%idx(j); tv(m) = b%val(j); j = j + 1
      end if
    end do
    c%n = max(a%n, b%n)
    allocate (c%idx(m), c%val(m))
    c%idx = ti(1:m)
    c%val = tv(1:m)
    deallocate (ti, tv)
  end function spadd

  subroutine spscale(v, s)
    type(spvec), intent(inout) :: v
    real, intent(in) :: s
    if (associated(v%val)) v%val = s * v%val
  end subroutine spscale

  subroutine set_entry(v, k, x)
    type(spvec), intent(inout) :: v
    integer, intent(in) :: k
    real, intent(in) :: x
    integer, pointer :: ti(:)
    real, pointer :: tv(:)
    integer :: p, m
    m = nnz(v)
    do p = 1, m
      if (v%idx(p) == k) then
        v%val(p) = x
        return
      end if
      if (v%idx(p) > k) exit
    end do
    if (m == 0) p = 1
    if (p <= m) then
      if (v%idx(p) < k) p = p + 1
    end if
    allocate (ti(m+1), tv(m+1))
    ti(1:p-1) = v%idx(1:p-1); tv(1:p-1) = v%val(1:p-1)
    ti(p) = k; tv(p) = x
    ti(p+1:) = v%idx(p:m); tv(p+1:) = v%val(p:m)
    if (associated(v%idx)) deallocate (v%idx, v%val)
    v%idx => ti
    v%val => tv
    v%n = max(v%n, k)
  end subroutine set_entry

  subroutine free_vec(v)
    type(spvec), intent(inout) :: v
    if (associated(v%idx)) deallocate (v%idx)
    if (associated(v%val)) deallocate (v%val)
    nullify (v%idx, v%val)
    v%n = 0
  end subroutine free_vec

  ! values at given positions (zero where absent); a new POINTER array
  function gather(v, where_) result(g)
    type(spvec), intent(in) :: v
    integer, intent(in) :: where_(:)
    real, pointer :: g(:)
    integer :: k, p
    allocate (g(size(where_)))
    g = 0.0
    do k = 1, size(where_)
      do p = 1, nnz(v)
        if (v%idx(p) == where_(k)) g(k) = v%val(p)
      end do
    end do
  end function gather

  function positive_part(v) result(p)
    type(spvec), intent(in) :: v
    real, pointer :: p(:)
    allocate (p(count(v%val > 0.0)))
    p = pack(v%val, v%val > 0.0)
  end function positive_part

  function indices_above(v, t) result(ix)
    type(spvec), intent(in) :: v
    real, intent(in) :: t
    integer, pointer :: ix(:)
    if (nnz(v) == 0) then
      nullify (ix)
      return
    end if
    allocate (ix(count(abs(v%val) > t)))
    ix = pack(v%idx, abs(v%val) > t)
  end function indices_above
end module sparse_vec
