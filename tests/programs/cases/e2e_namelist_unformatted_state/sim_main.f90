program namelist_sim
  use sim_state
  implicit none
  integer :: istep, i, nrec, ios, rl, irec, recstep, cnt
  real(dp) :: e, xs(maxp), vs(maxp), etab(0:100)
  integer :: steps_seen(0:100)
  type(particle) :: snap(maxp)

  read(*, nml=config, iostat=ios)
  if (ios /= 0) then
    print *, 'namelist read failed', ios
    stop 1
  end if
  print '(a,a)', 'title: ', trim(title)
  print '(a,3i4,3f8.3,l2)', 'config:', np, nsteps, nsave, dt, spring, damping, verbose
  call init_particles()

  open(21, file='state.bin', form='unformatted', access='sequential', status='replace')
  inquire(iolength=rl) istep, e, (parts(i)%x, parts(i)%v, i = 1, np)
  open(22, file='energy.dat', form='unformatted', access='direct', recl=rl, status='replace')
  nrec = 0
  do istep = 0, nsteps
    if (istep > 0) call step()
    if (mod(istep, nsave) == 0) then
      e = energy()
      write(21) istep, e
      write(21) parts(1:np)
      nrec = nrec + 1
      write(22, rec=nrec) istep, e, (parts(i)%x, parts(i)%v, i = 1, np)
      if (verbose) print '(a,i4,a,f12.6)', 'step', istep, ' energy', e
    end if
  end do
  print '(a,i0)', 'records: ', nrec

  ! read back sequentially
  rewind(21)
  cnt = 0
  do
    read(21, iostat=ios) recstep, e
    if (ios /= 0) exit
    read(21) snap(1:np)
    steps_seen(cnt) = recstep
    etab(cnt) = e
    cnt = cnt + 1
  end do
  print '(a,i0,a,i0)', 'seq read ', cnt, ' end code ', merge(1, 0, ios < 0)
  print '(a,10i5)', 'steps', steps_seen(0:cnt-1)
  print '(a,4f10.5)', 'last x', snap(1:np)%x

  ! after EOF: over the end of file, then back over the last pair
  backspace(21)
  backspace(21)
  backspace(21)
  read(21) recstep, e
  read(21) snap(1:np)
  print '(a,i0,f12.6,4l2)', 'backspaced ', recstep, e, snap(1:np)%alive
  ! backspace over one record and read the particle list again
  backspace(21)
  read(21) snap(1:np)
  print '(a,4i5)', 'ids', snap(1:np)%id
  rewind(21)
  read(21) recstep
  print '(a,i0)', 'first step after rewind ', recstep
  read(21)
  read(21) recstep, e
  print '(a,i0,f12.6)', 'second ', recstep, e
  close(21, status='delete')

  ! direct access read in reverse order
  do irec = nrec, 1, -1
    read(22, rec=irec) recstep, e, (xs(i), vs(i), i = 1, np)
    print '(a,i3,a,i4,f11.6,4f9.4)', 'rec', irec, ' step', recstep, e, xs(1:np)
    if (abs(e - etab(irec-1)) > 1.0e-12_dp) print *, 'energy mismatch', irec
  end do
  read(22, rec=nrec+1, iostat=ios) recstep
  print '(a,l2)', 'past end fails', ios /= 0
  close(22)
  open(22, file='energy.dat', form='unformatted', access='direct', recl=rl, status='old')
  read(22, rec=2) recstep
  print '(a,i0)', 'reopened rec 2 step ', recstep
  close(22, status='delete')
end program namelist_sim
