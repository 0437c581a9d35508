! Row-wise sparse matrices: each row a pointer pair of column and value
! arrays that grow by reallocation.
module sparse_rows
  implicit none
  private
  integer, parameter, public :: rk = kind(1.0d0)

  type, public :: row_t
    integer :: nnz = 0
    integer, pointer :: col(:) => null()
    real(rk), pointer :: val(:) => null()
  end type row_t

  type, public :: smat
    integer :: n = 0
    type(row_t), pointer :: r(:) => null()
  end type smat

  public :: smat_new, smat_set, smat_get, smat_mv, smat_free, smat_dense, &
            smat_nnz, grow

contains

  subroutine smat_new(a, n)
    type(smat), intent(out) :: a
    integer, intent(in) :: n
    a%n = n
    allocate(a%r(n))
  end subroutine smat_new

  ! Returns a copy of p with room for at least need entries.
  function grow(p, need) result(q)
    integer, pointer :: p(:)
    integer, intent(in) :: need
    integer, pointer :: q(:)
    integer :: old
    old = 0
    if (associated(p)) old = size(p)
    allocate(q(max(need, 2 * old, 2)))
    q = 0
    if (old > 0) then
      q(1:old) = p
      deallocate(p)
    end if
  end function grow

  subroutine smat_set(a, i, j, v)
    type(smat), intent(inout) :: a
    integer, intent(in) :: i, j
    real(rk), intent(in) :: v
    real(rk), pointer :: nv(:)
    integer :: k, m
    m = a%r(i)%nnz
    do k = 1, m
      if (a%r(i)%col(k) == j) then
        a%r(i)%val(k) = v
        return
      end if
    end do
    if (.not. associated(a%r(i)%col)) then
      a%r(i)%col => grow(a%r(i)%col, 1)
    else if (m == size(a%r(i)%col)) then
      a%r(i)%col => grow(a%r(i)%col, m + 1)
    end if
    if (m + 1 > capacity(a%r(i)%val)) then
      allocate(nv(size(a%r(i)%col)))
      if (m > 0) then
        nv(1:m) = a%r(i)%val(1:m)
        deallocate(a%r(i)%val)
      end if
      a%r(i)%val => nv
    end if
    a%r(i)%nnz = m + 1
    a%r(i)%col(m + 1) = j
    a%r(i)%val(m + 1) = v
  contains
    integer function capacity(p)
      real(rk), pointer :: p(:)
      capacity = 0
      if (associated(p)) capacity = size(p)
    end function capacity
  end subroutine smat_set

  real(rk) function smat_get(a, i, j) result(v)
    type(smat), intent(in) :: a
    integer, intent(in) :: i, j
    integer :: k
    v = 0.0_rk
    do k = 1, a%r(i)%nnz
      if (a%r(i)%col(k) == j) v = a%r(i)%val(k)
    end do
  end function smat_get

  ! y = alpha*A*x (+ beta*y when beta is given)
  subroutine smat_mv(a, x, y, alpha, beta)
    type(smat), intent(in) :: a
    real(rk), intent(in) :: x(:)
    real(rk), intent(inout) :: y(:)
    real(rk), intent(in), optional :: alpha, beta
    real(rk) :: al, t
    integer :: i, m
    al = 1.0_rk
    if (present(alpha)) al = alpha
    do i = 1, a%n
      m = a%r(i)%nnz
      t = 0.0_rk
      if (m > 0) t = sum(a%r(i)%val(1:m) * x(a%r(i)%col(1:m)))
      if (present(beta)) then
        y(i) = al * t + beta * y(i)
      else
        y(i) = al * t
      end if
    end do
  end subroutine smat_mv

  function smat_dense(a) result(d)
    type(smat), intent(in) :: a
    real(rk) :: d(a%n, a%n)
    integer :: i, m
    d = 0.0_rk
    do i = 1, a%n
      m = a%r(i)%nnz
      d(i, a%r(i)%col(1:m)) = a%r(i)%val(1:m)
    end do
  end function smat_dense

  integer function smat_nnz(a)
    type(smat), intent(in) :: a
    smat_nnz = sum(a%r(:)%nnz)
  end function smat_nnz

  subroutine smat_free(a)
    type(smat), intent(inout) :: a
    integer :: i
    do i = 1, a%n
      if (associated(a%r(i)%col)) deallocate(a%r(i)%col)
      if (associated(a%r(i)%val)) deallocate(a%r(i)%val)
    end do
    deallocate(a%r)
    a%n = 0
  end subroutine smat_free
end module sparse_rows
