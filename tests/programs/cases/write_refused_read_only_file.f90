! A WRITE or ENDFILE on a read-only file opened for reading and writing is
! refused (IOSTAT= nonzero) without moving the file: REWIND and READ still
! give its records; a direct-access WRITE there leaves its record.
program write_refused_read_only_file
  implicit none
  integer :: ios, chmod, k, i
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
  open (11, file='write_refused_read_only_file.dat', access='direct', recl=4, status='replace')
  write (11, rec=1) 11
  write (11, rec=2) 22
  close (11)
  k = chmod('write_refused_read_only_file.dat', '444')
  open (11, file='write_refused_read_only_file.dat', access='direct', recl=4, status='old')
  write (11, rec=1, iostat=ios) 99
  print '(A,L2)', 'direct write refused', ios /= 0
  read (11, rec=1) i
  print '(I3)', i
  close (11)
  k = chmod('write_refused_read_only_file.dat', '644')
  open (11, file='write_refused_read_only_file.dat', access='direct', recl=4, status='old')
  read (11, rec=1) i
  print '(I3)', i
  close (11, status='delete')
end program write_refused_read_only_file
