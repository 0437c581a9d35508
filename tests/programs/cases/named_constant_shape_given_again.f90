! An array specification given to a named constant after its definition,
! its own or one a USE made visible, is refused with a message (it stopped
! the compiler with an internal error).
module grid_sizes
  implicit none
  integer, parameter :: ncell = 4
end module grid_sizes

subroutine layout()
  use grid_sizes
  implicit none
  integer, parameter :: nside = 2
  dimension ncell(3)
  integer :: nside(2)
  print *, ncell, nside
end subroutine layout
