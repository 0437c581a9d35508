! A module whose derived types its users declare variables of, with a
! module variable of each type that its procedures and its users share.
module geometry
  type point
    real :: x, y
  end type
  type segment
    type(point) :: ends(2)
    integer :: tag
    character(len=4) :: label
  end type
  type(point) :: origin
  type(segment) :: last
  integer :: moves = 0
contains
  subroutine shift_origin(dx, dy)
    real, intent(in) :: dx, dy
    origin%x = origin%x + dx
    origin%y = origin%y + dy
    moves = moves + 1
  end subroutine
  real function last_length()
    last_length = sqrt((last%ends(2)%x - last%ends(1)%x)**2 + (last%ends(2)%y - last%ends(1)%y)**2)
  end function
end module
