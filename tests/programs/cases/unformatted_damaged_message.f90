! A damaged unformatted record read without IOSTAT=: message 135.
program unformatted_damaged_message
  implicit none
  integer :: b(3)
  open(10, file='damaged_message.dat', form='unformatted', status='replace')
  write(10) 1, 2, 3
  close(10)
  open(11, file='damaged_message.dat', access='direct', recl=4, form='unformatted', status='old')
  write(11, rec=5) 99
  close(11)
  open(10, file='damaged_message.dat', form='unformatted', status='old')
  read(10) b
  print *, 'after', b
  close(10, status='delete')
end program unformatted_damaged_message
