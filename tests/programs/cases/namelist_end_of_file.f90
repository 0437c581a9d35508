! Namelist READ that meets the end of the file while it searches for its
! group: the END= branch, then without END= or IOSTAT= message 21.
program namelist_end_of_file
  integer :: a
  namelist /nl/ a
  a = 1
  open (10, file='namelist_end_of_file.txt')
  write (10, '(a)') ' &other a=2 /'
  close (10)
  open (10, file='namelist_end_of_file.txt')
  read (10, nml=nl, end=20)
  print *, 'no end'
  stop
20 print *, 'end', a
  rewind (10)
  read (10, nml=nl)
  print *, 'after'
end program
