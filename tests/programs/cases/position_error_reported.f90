! BACKSPACE of a unit connected for direct access, without IOSTAT= or
! ERR=: message 65; the program goes on and ends with status 8.
program position_error_reported
  implicit none
  open (10, file='position_error_reported.dat', access='direct', recl=4, status='replace')
  write (10, rec=1) 5
  backspace 10
  print '(A)', 'after the BACKSPACE'
  close (10, status='delete')
end program position_error_reported
