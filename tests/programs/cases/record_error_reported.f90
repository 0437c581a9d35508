! An unformatted READ of more items than its record holds, without
! IOSTAT= or ERR=: message 134; the program goes on and ends with
! status 8.
program record_error_reported
  implicit none
  integer :: i, j, k
  open (10, file='record_error_reported.dat', form='unformatted', status='replace')
  write (10) 1, 2
  rewind 10
  read (10) i, j, k
  print '(A)', 'after the READ'
end program record_error_reported
