! DEFINE FILE of a standard unit (message 55), a READ past its record
! count (message 82) and DEFINE FILE of a unit already opened (message
! 111, the unit left as it was), none with IOSTAT=: each message line,
! and the program goes on.
program define_file_error_reported
  implicit none
  integer :: iv, jv, k
  define file 6(2, 1, u, iv), 12(2, 1, u, jv)
  write (12'2) 4
  read (12'3) k
  print '(A,I0)', 'after the READ: ', jv
  close (12, status='delete')
  open (13, file='define_file_error_reported.txt')
  call define_opened
  write (13, '(A)') 'still formatted'
  close (13, status='delete')
  print '(A)', 'done'
end program define_file_error_reported

subroutine define_opened
  implicit none
  integer :: kv
  define file 13(2, 1, u, kv)
end subroutine define_opened
