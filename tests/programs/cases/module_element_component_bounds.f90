! Module procedures whose array result bounds and CHARACTER lengths read
! a scalar INTEGER component of every element of a derived-type dummy
! array (SUM and MAXVAL of s%m, through an inner structure too) and of
! one element (s(1)%n, b(k)%it%n with a lower bound of 0, s(i, j)%n of
! rank 2 of assumed shape and of constant bounds) beside SIZE of the
! array; the caller sizes each result from its actuals.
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
  function plane(s, i, j) result(v)
    type(item), intent(in) :: s(:, :)
    integer, intent(in) :: i, j
    integer :: v(s(i, j)%n)
    v = 3
  end function
  function tag(s, i, j) result(c)
    type(item), intent(in) :: s(0:2, 2:3)
    integer, intent(in) :: i, j
    character(len=s(i, j)%m + 1) :: c
    c = repeat('q', len(c))
  end function
end module

program module_element_component_bounds
  use element_components
  implicit none
  type(item) :: a(3)
  type(box) :: b(2)
  type(item) :: q(3, 2)
  integer :: i, j
  a%m = (/ 1, 4, 2 /)
  a%n = (/ 5, 0, 0 /)
  b(1)%w = 0.0
  b(2)%w = 0.0
  b(1)%it = item(3, 2)
  b(2)%it = item(1, 6)
  write (*, '(4i4)') size(spread_of(a)), size(spread_of(a(2:3))), size(grid(a), 1), size(grid(a), 2)
  write (*, '(a, i4)') label(b, 0), len(label(b, 1))
  do j = 1, 2
    do i = 1, 3
      q(i, j) = item(10 * i + j, i + 3 * j)
    end do
  end do
  write (*, '(4i4)') size(plane(q, 1, 1)), size(plane(q, 3, 1)), size(plane(q, 2, 2)), size(plane(q(2:3, :), 2, 2))
  write (*, '(a, 3i4)') tag(q, 0, 2), len(tag(q, 0, 2)), len(tag(q, 2, 3)), len(tag(q, 1, 3))
end program
