! A failed OPEN without IOSTAT= or ERR= ends the program after its message:
! nothing after it runs and no file is created.
program open_failure_ends
  implicit none
  integer :: k
  print '(A)', 'before'
  open (10, file='open_failure_ends.txt', status='old')
  print '(A)', 'after the OPEN'
  read (10, *) k
  print '(A)', 'after the READ'
end program open_failure_ends
