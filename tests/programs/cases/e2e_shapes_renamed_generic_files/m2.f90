module shapes_extra
  use shapes_base, only: shape, size_of => area, operator(.bigger.), make_rect, make_circ
  implicit none
  type(shape), save :: registry(10)
  integer, save :: nreg = 0
contains
  subroutine register(s)
    type(shape), intent(in) :: s
    nreg = nreg + 1
    registry(nreg) = s
  end subroutine
  integer function largest()
    integer :: i
    largest = 1
    do i = 2, nreg
      if (registry(i) .bigger. registry(largest)) largest = i
    end do
  end function
end module
