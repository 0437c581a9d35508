! Kind and counters shared by the integrators and their interfaces.
module odetypes
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type stats
    integer :: calls = 0, steps = 0
    real(dp) :: tend = 0.0_dp
  end type stats
end module odetypes
