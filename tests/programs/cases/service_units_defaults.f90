! ioinit: the prefix of the unit environment variables and the report of
! the defaults.
program service_units_defaults
  character(len=8) :: line
  call ioinit(.false., .false., .false., 'abc ', .true.)
  open (10)
  write (10, '(a)') 'named'
  close (10)
  open (11, file='ioinit.txt')
  read (11, '(a)') line
  print *, line
  close (11, status='delete')
end program
