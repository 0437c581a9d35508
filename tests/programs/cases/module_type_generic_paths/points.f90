! A type alone.
module points
  implicit none
  type point
    real :: x, y
  end type point
end module points
