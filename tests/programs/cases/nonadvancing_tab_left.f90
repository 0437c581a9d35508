! A nonadvancing WRITE that ends left of its text (T, TL): the next WRITE
! continues at that column, and the text after it stays in the record; on
! standard output and on a file, whose lines are read back.
program nonadvancing_tab_left
  character(len=20) :: line
  integer :: ios
  open(10, file='tab_left.txt', status='replace')
  write(10,'(a,t2,a)',advance='no') 'xyz', 'Q'
  write(10,'(a)') '!'
  write(10,'(a,t1,a)',advance='no') 'long line', 'S'
  write(10,'(a,tr2,a)') 'h', 'i'
  write(10,'(a,t3,a)',advance='no') 'last', 'X'
  close(10)
  open(10, file='tab_left.txt', status='old')
  do
    read(10,'(a)',iostat=ios) line
    if (ios /= 0) exit
    print '(3a)', '[', trim(line), ']'
  end do
  close(10, status='delete')
  write(*,'(a,t2,a)',advance='no') 'xyz', 'Q'
  write(*,'(a)') '!'
  write(*,'(a,tl2,a)',advance='no') 'abcdef', 'D'
  write(*,'(a)',advance='no') 'E'
  write(*,'(a)') ''
  write(*,'(a,t1,a)',advance='no') 'long line', 'S'
  write(*,'(a,tr2,a)') 'h', 'i'
  write(*,'(a,t3,a)',advance='no') 'last line', 'X'
end program nonadvancing_tab_left
