! A nonadvancing WRITE that ends left of its text (T, TL): the next WRITE
! continues at that column, and the text after it stays in the record.
program nonadvancing_tab_left
  write(*,'(a,t2,a)',advance='no') 'xyz', 'Q'
  write(*,'(a)') '!'
  write(*,'(a,tl2,a)',advance='no') 'abcdef', 'D'
  write(*,'(a)',advance='no') 'E'
  write(*,'(a)') ''
  write(*,'(a,t1,a)',advance='no') 'long line', 'S'
  write(*,'(a,tr2,a)') 'h', 'i'
  write(*,'(a,t3,a)',advance='no') 'last line', 'X'
end program nonadvancing_tab_left
