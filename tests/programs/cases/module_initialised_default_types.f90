! Module variables of default-initialised types given initial values of
! their own are saved by them: no message asks for SAVE, and each starts
! with its own value, not the type's defaults.
module palette
  implicit none
  type colour
    integer :: r = 255, g = 255, b = 255
  end type colour
  type(colour) :: background = colour(0, 0, 32)
  type(colour) :: swatches(3) = colour(10, 20, 30)
  type(colour), save :: pen
contains
  subroutine darken(c, by)
    type(colour), intent(inout) :: c
    integer, intent(in) :: by
    c = colour(max(c%r - by, 0), max(c%g - by, 0), max(c%b - by, 0))
  end subroutine darken
end module palette

program main
  use palette
  implicit none
  integer :: i
  write (*, '(3i4)') background
  write (*, '(3i4)') pen
  call darken(pen, 55)
  call darken(swatches(2), 15)
  write (*, '(3i4)') pen
  write (*, '(9i4)') (swatches(i), i = 1, 3)
end program main
