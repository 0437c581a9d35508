module swe_state
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: grav = 9.81_dp
  type cell
    real(dp) :: h, hu
  end type cell
  type grid
    integer :: n
    real(dp) :: dx
    type(cell), allocatable :: c(:)
  end type grid
contains
  subroutine make_grid(g, n, length)
    type(grid), intent(inout) :: g
    integer, intent(in) :: n
    real(dp), intent(in) :: length
    g%n = n
    g%dx = length / n
    if (allocated(g%c)) deallocate(g%c)
    allocate(g%c(0:n+1))
    g%c%h = 1.0_dp
    g%c%hu = 0.0_dp
  end subroutine make_grid
  elemental real(dp) function velocity(q)
    type(cell), intent(in) :: q
    if (q%h > 1.0e-12_dp) then
      velocity = q%hu / q%h
    else
      velocity = 0.0_dp
    end if
  end function velocity
  real(dp) function total_mass(g)
    type(grid), intent(in) :: g
    total_mass = sum(g%c(1:g%n)%h) * g%dx
  end function total_mass
end module swe_state
