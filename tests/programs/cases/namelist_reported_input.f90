! Namelist READ of an item not in the group without IOSTAT=: the message
! and the input record are printed, the group is passed over and the next
! READ goes on.
program namelist_reported_input
  integer :: a
  namelist /nl/ a
  a = 0
  open (10, file='namelist_reported_input.txt')
  write (10, '(a)') ' &nl q=1 /'
  write (10, '(a)') ' &nl a=2 /'
  close (10)
  open (10, file='namelist_reported_input.txt')
  read (10, nml=nl)
  read (10, nml=nl)
  print *, a
  close (10, status='delete')
end program
