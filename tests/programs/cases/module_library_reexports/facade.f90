module facade
  use kinds, only: dp, pi, weights
  use types, only: point, poly, node
  use ops2, only: operator(+), norm, operator(.dot.), tally => counter, bump
  use strs, only: padded => pad, upto, label, calls
  implicit none
  private
  public :: dp, point, poly, node, operator(+), norm, operator(.dot.), tally, bump
  public :: padded, upto, label, area, make_poly, smooth, push, total
contains
  real(dp) function area(r)
    real(dp), intent(in) :: r
    area = pi * r * r
  end function
  subroutine make_poly(p, n, name)
    type(poly), intent(out) :: p
    integer, intent(in) :: n
    character(len=*), intent(in), optional :: name
    integer :: i
    p%n = n
    if (present(name)) p%name = name
    allocate(p%pts(n), p%w(n))
    do i = 1, n
      p%pts(i) = point(real(i, dp), real(-i, dp))
      p%w(i) = 1.0_dp / i
    end do
    call bump(n)
  end subroutine
  function smooth(a) result(b)
    real(dp), intent(in) :: a(:)
    real(dp) :: b(size(a))
    integer :: i
    b = a
    do i = 2, size(a) - 1
      b(i) = sum(weights * a(i-1:i+1))
    end do
  end function
  subroutine push(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: t
    allocate(t)
    t%val = v
    t%next => head
    head => t
  end subroutine
  integer function total(head)
    type(node), pointer :: head
    type(node), pointer :: p
    total = 0
    p => head
    do while (associated(p))
      total = total + p%val
      p => p%next
    end do
  end function
end module facade
