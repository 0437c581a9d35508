module types
  use kinds, only: dp, ik
  implicit none
  type point
    real(dp) :: x = 0.0_dp, y = 0.0_dp
  end type point
  type poly
    character(len=8) :: name = 'none'
    integer(ik) :: n = 0
    type(point), pointer :: pts(:) => null()
    real(dp), allocatable :: w(:)
  end type poly
  type node
    integer :: val = -1
    type(node), pointer :: next => null()
  end type node
end module types
