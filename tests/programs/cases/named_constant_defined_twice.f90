! A PARAMETER statement naming a constant already defined, in the unit or
! by a USE, is refused instead of giving the constant a second value.
module limits
  implicit none
  integer, parameter :: max_items = 8
end module limits

subroutine plan()
  use limits
  implicit none
  integer, parameter :: slots = 2
  parameter (max_items = 16)
  parameter (slots = 3)
  print *, max_items, slots
end subroutine plan
