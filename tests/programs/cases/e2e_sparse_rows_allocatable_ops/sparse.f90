module sparse_mod
  implicit none
  type row_t
    integer, allocatable :: col(:)
    real, allocatable :: val(:)
  end type row_t
  type csr
    integer :: n = 0
    type(row_t), allocatable :: rows(:)
    character(len=8) :: name = 'unnamed'
  end type csr
  interface operator(*)
    module procedure matvec
  end interface
  interface operator(+)
    module procedure addm
  end interface
contains
  subroutine init(a, n, name)
    type(csr), intent(out) :: a
    integer, intent(in) :: n
    character(len=*), intent(in) :: name
    integer :: i
    a%n = n
    a%name = name
    allocate(a%rows(n))
    do i = 1, n
      allocate(a%rows(i)%col(0), a%rows(i)%val(0))
    end do
  end subroutine init

  subroutine set(a, i, j, v)
    type(csr), intent(inout) :: a
    integer, intent(in) :: i, j
    real, intent(in) :: v
    integer :: k, m
    integer, allocatable :: c(:)
    real, allocatable :: w(:)
    m = size(a%rows(i)%col)
    do k = 1, m
      if (a%rows(i)%col(k) == j) then
        a%rows(i)%val(k) = v
        return
      end if
    end do
    allocate(c(m + 1), w(m + 1))
    c(1:m) = a%rows(i)%col
    w(1:m) = a%rows(i)%val
    c(m + 1) = j
    w(m + 1) = v
    deallocate(a%rows(i)%col, a%rows(i)%val)
    allocate(a%rows(i)%col(m + 1), a%rows(i)%val(m + 1))
    a%rows(i)%col = c
    a%rows(i)%val = w
  end subroutine set

  real function get(a, i, j)
    type(csr), intent(in) :: a
    integer, intent(in) :: i, j
    integer :: k
    get = 0
    do k = 1, size(a%rows(i)%col)
      if (a%rows(i)%col(k) == j) get = a%rows(i)%val(k)
    end do
  end function get

  function matvec(a, x) result(y)
    type(csr), intent(in) :: a
    real, intent(in) :: x(:)
    real :: y(a%n)
    integer :: i
    do i = 1, a%n
      y(i) = sum(a%rows(i)%val * x(a%rows(i)%col))
    end do
  end function matvec

  function addm(a, b) result(c)
    type(csr), intent(in) :: a, b
    type(csr) :: c
    integer :: i, k
    c = a
    c%name = 'sum'
    do i = 1, b%n
      do k = 1, size(b%rows(i)%col)
        call set(c, i, b%rows(i)%col(k), get(c, i, b%rows(i)%col(k)) + b%rows(i)%val(k))
      end do
    end do
  end function addm

  integer function nnz(a)
    type(csr), intent(in) :: a
    integer :: i
    nnz = 0
    do i = 1, a%n
      nnz = nnz + size(a%rows(i)%col)
    end do
  end function nnz

  subroutine dense(a, d)
    type(csr), intent(in) :: a
    real, intent(out) :: d(:, :)
    integer :: i
    d = 0
    do i = 1, a%n
      d(i, a%rows(i)%col) = a%rows(i)%val
    end do
  end subroutine dense
end module sparse_mod
