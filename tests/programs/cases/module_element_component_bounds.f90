! Module procedures whose array result bounds and CHARACTER lengths read
! a scalar INTEGER component of every element of a derived-type dummy
! array (SUM and MAXVAL of s%m, through an inner structure too) and of
! one element (s(1)%n, b(k)%it%n with a lower bound of 0) beside SIZE of
! the array; the caller sizes each result from its actuals.
module element_components
  implicit none
  type item
    integer :: m
    integer :: n
  end type
  type box
    real :: w
    type(item) :: it
  end type
contains
  function spread_of(s) result(v)
    type(item), intent(in) :: s(:)
    integer :: v(sum(s%m))
    v = 1
  end function
  function grid(s) result(v)
    type(item), intent(in) :: s(3)
    integer :: v(maxval(s%m), size(s) + s(1)%n)
    v = 2
  end function
  function label(b, k) result(c)
    type(box), intent(in) :: b(0:)
    integer, intent(in) :: k
    character(len=b(k)%it%n + maxval(b%it%m)) :: c
    c = repeat('z', len(c))
  end function
end module

program module_element_component_bounds
  use element_components
  implicit none
  type(item) :: a(3)
  type(box) :: b(2)
  a%m = (/ 1, 4, 2 /)
  a%n = (/ 5, 0, 0 /)
  b(1)%w = 0.0
  b(2)%w = 0.0
  b(1)%it = item(3, 2)
  b(2)%it = item(1, 6)
  write (*, '(4i4)') size(spread_of(a)), size(spread_of(a(2:3))), size(grid(a), 1), size(grid(a), 2)
  write (*, '(a, i4)') label(b, 0), len(label(b, 1))
end program
