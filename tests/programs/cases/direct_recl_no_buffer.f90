! A direct-access unit whose RECL= leaves no room for its record buffer
! (more than 2**31 - 1 bytes with the buffer's header): the first transfer
! cannot have the buffer and ends the program with message 911, also under
! IOSTAT=; it does not go on as if the record had been written.
program direct_recl_no_buffer
  implicit none
  integer :: ios
  open (11, file='direct_recl_no_buffer.dat', access='direct', recl=2147483647, &
        form='unformatted', status='replace', iostat=ios)
  print '(A,I0)', 'open ', ios
  write (11, rec=1, iostat=ios) 5
  print '(A,I0)', 'after the WRITE ', ios
end program direct_recl_no_buffer
