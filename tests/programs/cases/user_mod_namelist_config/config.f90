module um_config
  implicit none
  type limits
     real :: lo = 0.0, hi = 1.0
  end type limits
  character(len=12) :: run_name = 'default'
  integer :: steps = 10
  real :: dt = 0.1
  type(limits) :: box(2)
  logical :: verbose = .false.
  integer, parameter :: nmax = 5
  integer :: levels(nmax) = (/ 1, 2, 3, 4, 5 /)
  namelist /run/ run_name, steps, dt, box, verbose, levels
contains
  subroutine show_config(tag)
    character(len=*), intent(in) :: tag
    print '(a,": ",a,i5,f7.3,4f6.2,l2,5i3)', tag, run_name, steps, dt, box, verbose, levels
  end subroutine show_config
end module um_config
