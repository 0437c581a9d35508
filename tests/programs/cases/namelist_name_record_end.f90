! Namelist input whose item name ends a record: the "=" (or the
! subscript) starts a later record, after blank records and comments; a
! value that looks like a name at a record end stays a value.
program namelist_name_record_end
  implicit none
  logical :: flags(4)
  integer :: levels(3), ios
  real :: dt
  character(len=6) :: word
  namelist /g/ flags, levels, dt, word
  flags = .false.
  levels = 0
  dt = 0
  word = '?'
  open (10, file='nml_record_end.txt', status='replace')
  write (10, '(a)') '&g dt'
  write (10, '(a)') '  = 2.5 /'
  write (10, '(a)') '&g flags = T'
  write (10, '(a)') ' F   ! a logical value at the end of its record'
  write (10, '(a)') ' T levels = 1 2'
  write (10, '(a)') ' dt   ! the step'
  write (10, '(a)') ''
  write (10, '(a)') '  = 3.5 word = "abc"'
  write (10, '(a)') ' levels'
  write (10, '(a)') '(3) = 9 /'
  write (10, '(a)') '&g'
  write (10, '(a)') 'word'
  write (10, '(a)') '='
  write (10, '(a)') '"xyz" /'
  write (10, '(a)') '&g levels(2:3) = 2*4,'
  write (10, '(a)') 'qq'
  write (10, '(a)') '/'
  rewind (10)
  do
     read (10, nml=g, iostat=ios)
     if (ios < 0) exit
     print '(a,l2,4l2,3i3,f6.2,1x,a)', 'ok', ios == 0, flags, levels, dt, word
  end do
  close (10, status='delete')
end program namelist_name_record_end
