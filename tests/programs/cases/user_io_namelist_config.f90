module nl_types
  implicit none
  type point
    real :: x, y
  end type point
  type station
    character(len=8) :: name
    integer :: id
    type(point) :: pos
    real :: temps(3)
  end type station
end module nl_types

program user_io_namelist_config
  use nl_types
  implicit none
  integer :: nsteps, levels(5), ios
  real :: dt, weights(2,2)
  logical :: verbose
  character(len=16) :: title
  complex :: c
  type(station) :: st, net(2)
  namelist /run/ nsteps, dt, verbose, title, levels
  namelist /grid/ weights, c
  namelist /site/ st, net
  ! defaults
  nsteps = 10; dt = 0.5; verbose = .false.; title = 'default'
  levels = 0; weights = 1.0; c = (0.0, 0.0)
  st = station('none', 0, point(0.0, 0.0), 0.0)
  net = st
  open(10, file='nl_cfg.tmp', status='replace', action='write')
  write(10,'(A)') '! configuration file'
  write(10,'(A)') '&run nsteps=250, dt=1.0e-3,'
  write(10,'(A)') '  title="heat run", levels(2:4)=3*7 /'
  write(10,'(A)') '&grid weights(1,2)=0.25 weights(2,:)=2*9.5'
  write(10,'(A)') '  c=(1.5,-0.5) /'
  write(10,'(A)') '&site st%name="alpha", st%id=7, st%pos%y=2.5,'
  write(10,'(A)') ' st%temps=1.0 2.0, net(2)%id=42, net(1)%temps(3)=-1.0'
  write(10,'(A)') ' net(2)%name=''beta'' /'
  write(10,'(A)') '&run verbose=T /'
  close(10)
  open(10, file='nl_cfg.tmp', status='old', action='read')
  read(10, nml=run)
  write(*,'(A,I5,ES12.4,L2,1X,A,5I3)') 'run ', nsteps, dt, verbose, title, levels
  read(10, nml=grid)
  write(*,'(A,4F7.3,2F7.3)') 'grid', weights, c
  read(10, nml=site)
  write(*,'(A,1X,A,I4,5F7.2)') 'st', st%name, st%id, st%pos, st%temps
  write(*,'(A,1X,A,I4,5F7.2)') 'n1', net(1)%name, net(1)%id, net(1)%pos, net(1)%temps
  write(*,'(A,1X,A,I4,5F7.2)') 'n2', net(2)%name, net(2)%id, net(2)%pos, net(2)%temps
  read(10, nml=run)
  write(*,'(A,I5,L2)') 'again', nsteps, verbose
  read(10, nml=run, iostat=ios)
  write(*,'(A,L2)') 'eof ', ios < 0
  close(10, status='delete')
  ! write a group and read it back
  nsteps = -3; title = 'it''s "q"'
  levels = (/ 1, 2, 3, 4, 5 /)
  open(11, status='scratch', delim='apostrophe')
  write(11, nml=run)
  write(11, nml=site)
  rewind(11)
  nsteps = 0; title = ''; levels = 0
  st%name = ''; net(2)%id = 0
  read(11, nml=run)
  read(11, nml=site)
  write(*,'(A,I4,1X,A,5I2)') 'back', nsteps, trim(title), levels
  write(*,'(A,1X,A,I4)') 'back', st%name, net(2)%id
  close(11)
end program user_io_namelist_config
