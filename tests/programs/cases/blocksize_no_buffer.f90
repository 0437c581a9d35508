! A BLOCKSIZE= that rounds up past 2**31 - 1 bytes: the first transfer
! cannot have the buffer and ends the program with message 911, also under
! IOSTAT=; it does not go on as if the record had been written.
program blocksize_no_buffer
  implicit none
  integer :: ios
  open (12, file='blocksize_no_buffer.txt', blocksize=2147483000, status='replace', iostat=ios)
  print '(A,I0)', 'open ', ios
  write (12, '(I0)', iostat=ios) 42
  print '(A,I0)', 'after the WRITE ', ios
end program blocksize_no_buffer
