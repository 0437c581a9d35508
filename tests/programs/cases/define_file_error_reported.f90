! DEFINE FILE of a standard unit (message 55) and a READ past its record
! count (message 82), neither with IOSTAT=: each message line, and the
! program goes on.
program define_file_error_reported
  implicit none
  integer :: iv, jv, k
  define file 6(2, 1, u, iv), 12(2, 1, u, jv)
  write (12'2) 4
  read (12'3) k
  print '(A,I0)', 'after the READ: ', jv
  close (12, status='delete')
end program define_file_error_reported
