program um_namelist_config
  use um_reader
  use um_config, only: show_config, run_name, levels, box
  implicit none
  integer :: ios
  integer, parameter :: u = 63
  call show_config('start')
  open (u, file='um_run.nml', status='replace')
  write (u, '(a)') '&RUN RUN_NAME=''alpha'' , Steps = 20 /'
  write (u, '(a)') '&run'
  write (u, '(a)') '   run_name(7:12) = "-beta"'
  write (u, '(a)') '   box(2)%hi = 8.5  box(1) = -1.0 1.0'
  write (u, '(a)') '   verbose = .TRUE.'
  write (u, '(a)') '   levels(4:) = 40, 50'
  write (u, '(a)') '   dt'
  write (u, '(a)') '     = 2.5e-2'
  write (u, '(a)') '/'
  write (u, '(a)') '&run levels = 3*0 verbose=f /'
  close (u)
  call read_config('um_run.nml', ios)
  print '(a,i0)', 'ios ', ios
  call write_config('um_run2.nml')
  run_name = 'lost'
  levels = -1
  box(1)%lo = 123.0
  call read_config('um_run2.nml', ios)
  print '(a,i0)', 'ios ', ios
  call read_config('um_missing.nml', ios)
  print '(a,l2)', 'missing file fails', ios /= 0
  print '(a,i0)', 'nsteps_max ', nsteps_max
  open (u, file='um_run.nml', status='old')
  close (u, status='delete')
  open (u, file='um_run2.nml', status='old')
  close (u, status='delete')
end program um_namelist_config
