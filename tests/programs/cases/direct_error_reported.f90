! A direct-access READ past the last record, without IOSTAT= or ERR=:
! message 80 with the record number; the program goes on and ends with
! status 8.
program direct_error_reported
  implicit none
  integer :: k, r
  open (10, file='direct_error_reported.dat', access='direct', recl=4, status='replace')
  write (10, rec=2) 5
  r = 3
  read (10, rec=r) k
  print '(A)', 'after the READ'
end program direct_error_reported
