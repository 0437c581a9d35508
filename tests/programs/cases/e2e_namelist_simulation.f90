module sim_state
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer, parameter :: maxp = 8

  type state
    integer :: step
    real(dp) :: time
    real(dp) :: x(maxp), v(maxp)
  end type state

contains

  ! One explicit Euler step of masses falling onto a floor at x = 0 that
  ! bounce back with a loss.
  subroutine advance(s, n, dt, g, damping, bounces)
    type(state), intent(inout) :: s
    integer, intent(in) :: n
    real(dp), intent(in) :: dt, g, damping
    integer, intent(inout) :: bounces
    integer :: i
    do i = 1, n
      s%v(i) = s%v(i) - g * dt - damping * s%v(i) * dt
      s%x(i) = s%x(i) + s%v(i) * dt
      if (s%x(i) < 0.0_dp) then
        s%x(i) = -s%x(i)
        s%v(i) = -0.5_dp * s%v(i)
        bounces = bounces + 1
      end if
    end do
    s%step = s%step + 1
    s%time = s%time + dt
  end subroutine advance

  real(dp) function energy(s, n, g)
    type(state), intent(in) :: s
    integer, intent(in) :: n
    real(dp), intent(in) :: g
    energy = sum(0.5_dp * s%v(1:n)**2 + g * s%x(1:n))
  end function energy

end module sim_state

program namelist_simulation
  use sim_state
  implicit none
  character(len=24) :: title
  integer :: npart, nsteps, every
  real(dp) :: dt, gravity, damping
  real(dp) :: x0(maxp), v0(maxp)
  namelist /config/ title, npart, nsteps, dt, gravity, damping, x0, v0
  namelist /output/ every

  type(state) :: s, r
  integer, parameter :: useq = 21, udir = 22
  integer :: i, k, nrec, bounces, ios, reclen, written
  real(dp) :: emax, emin, e

  ! Defaults, overridden by the namelist input.
  title = 'untitled'
  npart = 2
  nsteps = 10
  dt = 0.1_dp
  gravity = 9.81_dp
  damping = 0.0_dp
  x0 = 1.0_dp
  v0 = 0.0_dp
  every = 1
  read(*, nml=config, iostat=ios)
  if (ios /= 0) then
    write(*, '(A,I4)') 'config read failed', ios
    stop 1
  end if
  read(*, nml=output)
  write(*, '(A,A)') 'title: ', trim(title)
  write(*, '(A,I2,A,I3,A,F6.3,A,F5.2,A,F5.2,A,I2)') 'npart', npart, ' nsteps', nsteps, &
       ' dt', dt, ' g', gravity, ' damping', damping, ' every', every
  write(*, '(A,8F7.2)') 'x0', x0(1:npart)
  write(*, '(A,8F7.2)') 'v0', v0(1:npart)

  s%step = 0
  s%time = 0.0_dp
  s%x = 0.0_dp
  s%v = 0.0_dp
  s%x(1:npart) = x0(1:npart)
  s%v(1:npart) = v0(1:npart)
  bounces = 0

  ! Every "every"-th state goes to the sequential file, the first included.
  open(useq, status='scratch', form='unformatted', access='sequential')
  write(useq) s%step, s%time, s%x(1:npart), s%v(1:npart)
  written = 1
  do k = 1, nsteps
    call advance(s, npart, dt, gravity, damping, bounces)
    if (mod(k, every) == 0) then
      write(useq) s%step, s%time, s%x(1:npart), s%v(1:npart)
      written = written + 1
    end if
  end do
  write(*, '(A,I3,A,I3)') 'records written', written, '  bounces', bounces

  ! Read them all back, tracking the energy.
  rewind(useq)
  nrec = 0
  emax = -huge(1.0_dp)
  emin = huge(1.0_dp)
  r%x = 0.0_dp
  r%v = 0.0_dp
  do
    read(useq, iostat=ios) r%step, r%time, r%x(1:npart), r%v(1:npart)
    if (ios /= 0) exit
    nrec = nrec + 1
    e = energy(r, npart, gravity)
    emax = max(emax, e)
    emin = min(emin, e)
    write(*, '(A,I3,A,F6.3,A,4F9.4)') 'step', r%step, ' t', r%time, ' x', r%x(1:min(npart, 4))
  end do
  write(*, '(A,I3,A,L2)') 'records read', nrec, '  end of file seen', ios < 0
  write(*, '(A,F10.4,A,F10.4)') 'energy range', emin, ' ..', emax

  ! After the end of file: back over the end, then over the last record.
  backspace(useq)
  backspace(useq)
  read(useq) r%step, r%time, r%x(1:npart), r%v(1:npart)
  write(*, '(A,I3,A,F9.4)') 'last record again: step', r%step, ' v1', r%v(1)
  backspace(useq)
  backspace(useq)
  read(useq) r%step
  write(*, '(A,I3)') 'one before it: step', r%step
  rewind(useq)
  read(useq) r%step, r%time
  write(*, '(A,I3,F6.3)') 'after rewind: step, t', r%step, r%time

  ! Copy the records to a direct-access file, record i holding state i.
  inquire(iolength=reclen) r%step, r%time, r%x(1:npart), r%v(1:npart)
  open(udir, file='e2e_sim_states.dat', status='replace', form='unformatted', &
       access='direct', recl=reclen)
  rewind(useq)
  do i = 1, nrec
    read(useq) r%step, r%time, r%x(1:npart), r%v(1:npart)
    write(udir, rec=i) r%step, r%time, r%x(1:npart), r%v(1:npart)
  end do
  close(useq)

  ! Read the direct-access file backwards.
  do i = nrec, 1, -1
    read(udir, rec=i) r%step, r%time, r%x(1:npart), r%v(1:npart)
    write(*, '(A,I3,A,I3,A,F9.4,A,F9.4)') 'rec', i, ' step', r%step, &
         ' x1', r%x(1), ' sum v', sum(r%v(1:npart))
  end do
  close(udir, status='delete')
end program namelist_simulation
