program io_user_file_positioning
  implicit none
  integer :: i, j, ios
  character(len=8) :: s
  open(60, file='p2.tmp', status='replace')
  backspace(60, iostat=ios)
  print '(A,I3)', 'bs at start', ios
  write(60,*) 1, 2
  write(60,*) 'abc'
  backspace(60)
  read(60,*) s
  print '(A)', s
  backspace(60)
  backspace(60)
  read(60,*) i, j
  print '(2I3)', i, j
  close(60, status='delete')
  rewind(61, iostat=ios)
  print '(A,L2)', 'rewind unopened ok', ios == 0
  close(62, iostat=ios)
  print '(A,L2)', 'close unopened ok', ios == 0
  open(63, file='p2b.tmp', status='replace')
  write(63,'(I2)') (i, i = 1, 5)
  endfile(63)
  rewind(63)
  j = 0
  do
    read(63,'(I2)',end=7) i
    j = j + i
  end do
7 print '(A,I3)', 'sum', j
  backspace(63)
  backspace(63)
  read(63,'(I2)') i
  print '(A,I3)', 'last', i
  close(63, status='delete')
end program
