! A simulation configured by NAMELIST input written to a file first:
! sections, repeat counts, derived-type components and whole elements, a
! group after other text, and a misspelt name that gives an error.
module config
  implicit none
  type species
    character(len=10) :: name = 'none'
    real :: rate = 0
    integer :: start = 0
  end type
  integer :: nsteps = 10, seed(3) = 0
  real :: dt = 0.1, grid(2, 3) = -1
  logical :: verbose = .false.
  character(len=20) :: title = 'untitled'
  type(species) :: sp(3)
  namelist /run/ nsteps, dt, verbose, title, seed, grid
  namelist /bio/ sp
end module config

program nmlsim
  use config
  implicit none
  integer :: u, ios, i, k
  real :: pop(3)
  character(len=100) :: msg
  u = 21
  open (u, file='nmlsim_in.txt', status='replace', action='write')
  write (u, '(a)') '! simulation settings'
  write (u, '(a)') '&run nsteps = 5, dt = 0.25,'
  write (u, '(a)') '     title = ''logistic growth'', seed = 2*7,'
  write (u, '(a)') '     grid(1,2) = 3.5, grid(2,:) = 1, 2, 3'
  write (u, '(a)') '     verbose = .true. /'
  write (u, '(a)') 'junk between groups'
  write (u, '(a)') '&bio sp(1)%name = "rabbit", sp(1)%rate = 0.8, sp(1)%start = 10,'
  write (u, '(a)') '     sp(2) = "fox", 0.1, 3'
  write (u, '(a)') '     sp(3)%name = "owl" /'
  write (u, '(a)') '&run nsteps = 3 bogus = 1 /'
  close (u)
  open (u, file='nmlsim_in.txt', status='old', action='read')
  read (u, nml=run, iostat=ios)
  print '(a, i0)', 'read run: ios=', ios
  read (u, nml=bio, iostat=ios)
  print '(a, i0)', 'read bio: ios=', ios
  read (u, nml=run, iostat=ios)
  print '(a, l2)', 'bad name gives error:', ios > 0
  print '(a, i0)', 'nsteps after bad read kept/updated: ', nsteps
  close (u, status='delete')
  print '(2a)', 'title: ', trim(title)
  print '(a, i0, f6.2, l2)', 'run: ', nsteps, dt, verbose
  print '(a, 3i3)', 'seed:', seed
  print '(a, 6f5.1)', 'grid:', grid
  do i = 1, 3
    print '(a10, f6.2, i4)', sp(i)%name, sp(i)%rate, sp(i)%start
  end do
  pop = real(sp%start)
  do k = 1, nsteps
    pop = pop + dt * sp%rate * pop * (1 - pop / 100)
    if (verbose) print '(i3, 3f9.3)', k, pop
  end do
  write (msg, '(a, f0.3)') 'final rabbits ', pop(1)
  print '(a)', trim(msg)
contains
  integer function newunit_dummy()
    newunit_dummy = 22
  end function
end program nmlsim
