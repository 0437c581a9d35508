! A WRITE or ENDFILE on a read-only file opened for reading and writing is
! refused (IOSTAT= nonzero) without moving the file: REWIND and READ still
! give its records.
program write_refused_read_only_file
  implicit none
  integer :: ios, chmod, k
  character(len=8) :: s
  open (10, file='write_refused_read_only_file.txt', status='replace')
  write (10, '(A)') 'one', 'two'
  close (10)
  k = chmod('write_refused_read_only_file.txt', '444')
  open (10, file='write_refused_read_only_file.txt', status='old')
  read (10, '(A)') s
  write (10, '(A)', iostat=ios) 'three'
  print '(A,L2)', 'write refused', ios /= 0
  rewind (10)
  read (10, '(A)', iostat=ios) s
  print '(I3,1X,A)', ios, trim(s)
  read (10, '(A)', iostat=ios) s
  print '(I3,1X,A)', ios, trim(s)
  read (10, '(A)', iostat=ios) s
  print '(A,L2)', 'end of file', ios < 0
  rewind (10)
  read (10, '(A)') s
  endfile (10, iostat=ios)
  print '(A,L2)', 'endfile refused', ios /= 0
  rewind (10)
  read (10, '(A)', iostat=ios) s
  print '(I3,1X,A)', ios, trim(s)
  read (10, '(A)', iostat=ios) s
  print '(I3,1X,A)', ios, trim(s)
  close (10)
  k = chmod('write_refused_read_only_file.txt', '644')
  open (10, file='write_refused_read_only_file.txt', status='old')
  close (10, status='delete')
end program write_refused_read_only_file
