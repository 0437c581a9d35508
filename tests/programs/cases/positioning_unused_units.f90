! BACKSPACE and ENDFILE of a unit never used or closed connect it to its
! default file (made when missing) with IOSTAT 0, and the unit then
! inquires as opened; REWIND of an unused unit makes no file.
program positioning_unused_units
  implicit none
  integer :: ios
  logical :: there, opened
  character(len=16) :: line

  backspace (21, iostat=ios)
  inquire (file='fort.21', exist=there)
  inquire (21, opened=opened)
  print '(A,I0,2L2)', 'BACKSPACE unused: ', ios, there, opened

  endfile (22, iostat=ios)
  inquire (file='fort.22', exist=there)
  inquire (22, opened=opened)
  print '(A,I0,2L2)', 'ENDFILE unused: ', ios, there, opened

  rewind (23, iostat=ios)
  inquire (file='fort.23', exist=there)
  inquire (23, opened=opened)
  print '(A,I0,2L2)', 'REWIND unused: ', ios, there, opened

  ! BACKSPACE keeps the records of a closed unit's default file; ENDFILE
  ! ends it at its start.
  open (24, file='fort.24', status='replace')
  write (24, '(A)') 'first', 'second'
  close (24)
  backspace (24, iostat=ios)
  read (24, '(A)') line
  print '(A,I0,1X,A)', 'BACKSPACE closed: ', ios, trim(line)
  close (24)
  endfile (24, iostat=ios)
  print '(A,I0)', 'ENDFILE closed: ', ios
  read (24, '(A)', iostat=ios) line
  print '(A,L2)', 'then at the end: ', ios < 0

  ! A unit connected by BACKSPACE takes a WRITE from the file's start.
  write (21, '(A)') 'one'
  rewind 21
  read (21, '(A)') line
  read (21, '(A)', iostat=ios) line
  print '(A,I0)', 'written after BACKSPACE, then IOSTAT=', ios
  close (21, status='delete')
  close (22, status='delete')
  close (24, status='delete')
end program positioning_unused_units
