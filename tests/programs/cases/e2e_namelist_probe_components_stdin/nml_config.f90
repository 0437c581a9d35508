module sim_config
  implicit none
  type probe
    character(len=8) :: name = 'none'
    real :: pos(3) = 0.0
    logical :: active = .false.
  end type probe
  type solver_opts
    integer :: maxit = 100, spare = 0
    real(kind(1d0)) :: tol = 1d-6
    character(len=4) :: method = 'cg  '
    character(len=4) :: note = ".."
  end type solver_opts
  integer, parameter :: maxprobe = 5
  type(probe), save :: probes(maxprobe)
  type(solver_opts), save :: solver
  integer :: grid(3) = (/ 8, 8, 8 /)
  real :: weights(6) = -1.0
  complex :: impedance = (0.0, 0.0)
  character(len=10) :: tags(3) = 'untagged'
  logical :: flags(4) = .false.
  namelist /setup/ grid, weights, impedance, tags, flags
  namelist /instruments/ probes, solver
contains
  subroutine show()
    integer :: i
    write(*,'(a,3i4)') 'grid     ', grid
    write(*,'(a,6f7.2)') 'weights  ', weights
    write(*,'(a,2f8.3)') 'impedance', impedance
    write(*,'(a,3(1x,"<",a,">"))') 'tags     ', tags
    write(*,'(a,4l2)') 'flags    ', flags
    write(*,'(a,i6,es11.3,1x,a)') 'solver   ', solver%maxit, solver%tol, solver%method
    do i = 1, maxprobe
      write(*,'(i2,1x,a8,3f8.2,l3)') i, probes(i)%name, probes(i)%pos, probes(i)%active
    end do
  end subroutine show
end module sim_config
