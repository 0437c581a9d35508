! WRITE to unit 6 and list-directed READ with IOSTAT=: a value read, then
! the end of the input (IOSTAT= -1).
program read_iostat
  integer :: i, ios
  i = 4
  write (6, *) 'unit six', i
  read (*, *, iostat=ios) i
  print *, ios, i
  read (*, *, iostat=ios) i
  print *, ios, i
end program read_iostat
