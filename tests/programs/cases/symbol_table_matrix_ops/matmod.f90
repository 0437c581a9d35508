module matmod
  implicit none
  type matrix
    real, pointer :: v(:,:) => null()
  end type matrix
  type inner
    integer :: c(3)
  end type inner
  type middle
    type(inner) :: b(2)
    character(len=4) :: tag
  end type middle
  type outer
    type(middle) :: a(6)
    integer :: n
  end type outer
  type(inner), parameter :: i0 = inner((/ 1, 2, 3 /))
  type(middle), parameter :: mids(3) = (/ middle((/ i0, inner((/ 4, 5, 6 /)) /), 'ab'), &
       middle((/ inner(7), inner((/ 8, 9, 10 /)) /), 'cd'), &
       middle((/ inner(-1), i0 /), 'ef') /)
  real, target :: grid(10, 10)
  interface operator(*)
    module procedure matmul_m
  end interface
  interface operator(+)
    module procedure add_m
  end interface
  interface operator(==)
    module procedure eq_mid
  end interface
  interface assignment(=)
    module procedure set_inner
  end interface
contains
  function mk(r, c, s) result(m)
    integer, intent(in) :: r, c
    real, intent(in) :: s
    type(matrix) :: m
    integer :: i, j
    allocate(m%v(r, c))
    do j = 1, c
      do i = 1, r
        m%v(i, j) = s * i + j
      end do
    end do
  end function mk
  function matmul_m(a, b) result(c)
    type(matrix), intent(in) :: a, b
    real :: c(size(a%v, 1), size(b%v, 2))
    c = matmul(a%v, b%v)
  end function matmul_m
  function add_m(a, b) result(c)
    type(matrix), intent(in) :: a, b
    type(matrix) :: c
    allocate(c%v(size(a%v,1), size(a%v,2)))
    c%v = a%v + b%v
  end function add_m
  logical function eq_mid(x, y)
    type(middle), intent(in) :: x, y
    eq_mid = all(x%b(1)%c == y%b(1)%c) .and. all(x%b(2)%c == y%b(2)%c) .and. x%tag == y%tag
  end function eq_mid
  elemental subroutine set_inner(x, k)
    type(inner), intent(out) :: x
    integer, intent(in) :: k
    x%c = (/ k, 2*k, 3*k /)
  end subroutine set_inner
  elemental integer function csum(x)
    type(inner), intent(in) :: x
    csum = sum(x%c)
  end function csum
  function window(i, j, n) result(p)
    integer, intent(in) :: i, j, n
    real, pointer :: p(:,:)
    p => grid(i:i+n-1, j:j+n-1:2)
  end function window
  function diag_col(j) result(p)
    integer, intent(in) :: j
    real, pointer :: p(:)
    p => grid(j, :)
  end function diag_col
  integer function total(x)
    integer, intent(in) :: x(:)
    integer :: i
    total = sum(x * (/ (i, i = 1, size(x)) /))
  end function total
end module matmod
