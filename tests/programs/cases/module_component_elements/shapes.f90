! Functions whose result extents are elements of INTEGER array components
! of a derived-type dummy, directly and through a scalar component.
module shapes
  implicit none
  type grid
    integer :: dims(2) = (/ 2, 3 /)
  end type
  type box
    integer :: side(2, 2)
    type(grid) :: g
  end type
contains
  function cells(g) result(r)
    type(grid), intent(in) :: g
    integer :: r(g%dims(1), g%dims(2))
    r = 0
  end function
  function along(b, k) result(r)
    type(box), intent(in) :: b
    integer, intent(in) :: k
    integer :: r(b%g%dims(k) + b%side(k, 3 - k))
    integer :: i
    r = (/ (i, i = 1, size(r)) /)
  end function
end module
