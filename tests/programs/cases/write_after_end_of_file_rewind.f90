! A WRITE refused after a READ reached the end of a sequential file (error
! 115 under IOSTAT=) leaves the records as they were: REWIND goes back to the
! first, formatted and unformatted, and a later WRITE replaces the rest.
program write_after_end_of_file_rewind
  implicit none
  integer :: ios, i, n
  character(len=8) :: s
  open (10, file='write_after_end_of_file_rewind.txt', status='replace')
  write (10, '(A)') 'one', 'two'
  rewind (10)
  read (10, '(A)') s
  read (10, '(A)') s
  read (10, '(A)', iostat=ios) s
  print '(A,L2)', 'end of file', ios < 0
  write (10, '(A)', iostat=ios) 'three'
  print '(A,L2)', 'write refused', ios /= 0
  rewind (10)
  read (10, '(A)', iostat=ios) s
  print '(A,I3,1X,A)', 'after rewind', ios, trim(s)
  write (10, '(A)') 'second'
  rewind (10)
  n = 0
  do
    read (10, '(A)', iostat=ios) s
    if (ios /= 0) exit
    n = n + 1
    print '(A)', trim(s)
  end do
  print '(A,I2,L2)', 'records', n, ios < 0
  close (10, status='delete')
  open (11, file='write_after_end_of_file_rewind.bin', form='unformatted', status='replace')
  write (11) 1
  write (11) 2
  rewind (11)
  read (11) i
  read (11) i
  read (11, iostat=ios) i
  write (11, iostat=ios) 3
  print '(A,L2)', 'unformatted write refused', ios /= 0
  rewind (11)
  read (11, iostat=ios) i
  print '(A,2I3)', 'after rewind', ios, i
  close (11, status='delete')
end program write_after_end_of_file_rewind
