! Function results of the wrong type, rank or length as MERGE's sources
! and as structure-constructor values.
module dt_result_errors_types
  implicit none
  type pt
    integer :: i
  end type pt
  type other
    integer :: i
  end type other
  type row
    type(pt) :: a(3)
  end type row
  type one
    type(pt) :: b
  end type one
  type grid
    real :: r(2, 3)
  end type grid
contains
  function rev(x) result(r)
    type(pt), intent(in) :: x(:)
    type(pt) :: r(size(x))
    r = x(size(x):1:-1)
  end function rev
  function crev(x) result(r)
    character(len=2), intent(in) :: x(3)
    character(len=3) :: r(3)
    r = x(3:1:-1)
  end function crev
end module dt_result_errors_types

program dt_result_errors
  use dt_result_errors_types
  implicit none
  type(pt) :: y(3), z(3), y4(4), g(2, 3)
  type(other) :: o(3)
  type(row) :: v
  type(one) :: u
  type(grid) :: e
  character(len=2) :: c(3)
  character(len=3) :: c3(3)
  logical :: m(3)
  real :: f(6)
  z = merge(cshift(y, 1), o, m)
  z = merge(rev(y), cshift(o, 1), m)
  z = merge(cshift(y4, 1), y, m)
  c = merge(cshift(c, 1), c3, m)
  c = merge(crev(c), c, m)
  v = row(cshift(o, 1))
  v = row(transpose(g))
  u = one(rev(y))
  u = one(cshift(y, 1))
  e = grid(cshift(f, 1))
end program dt_result_errors
