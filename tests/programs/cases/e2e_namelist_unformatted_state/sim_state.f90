module sim_state
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, parameter :: maxp = 16
  type particle
    real(dp) :: x, v
    integer :: id
    logical :: alive
  end type particle
  type(particle), save :: parts(maxp)
  integer, save :: np = 4, nsteps = 10, nsave = 5
  real(dp), save :: dt = 0.1_dp, spring = 1.0_dp, damping = 0.0_dp
  real(dp), save :: x0(maxp) = 0.0_dp, v0(maxp) = 0.0_dp
  character(len=20), save :: title = 'untitled'
  logical, save :: verbose = .false.
  namelist /config/ np, nsteps, nsave, dt, spring, damping, x0, v0, title, verbose
contains
  subroutine init_particles()
    integer :: i
    do i = 1, np
      parts(i) = particle(x0(i), v0(i), 100 + i, .true.)
    end do
  end subroutine init_particles

  subroutine step()
    integer :: i
    real(dp) :: a
    do i = 1, np
      if (.not. parts(i)%alive) cycle
      a = -spring * parts(i)%x - damping * parts(i)%v
      parts(i)%v = parts(i)%v + dt * a
      parts(i)%x = parts(i)%x + dt * parts(i)%v
      if (abs(parts(i)%x) > 5.0_dp) parts(i)%alive = .false.
    end do
  end subroutine step

  real(dp) function energy()
    integer :: i
    energy = 0.0_dp
    do i = 1, np
      if (parts(i)%alive) energy = energy + 0.5_dp * (parts(i)%v**2 + spring * parts(i)%x**2)
    end do
  end function energy
end module sim_state
