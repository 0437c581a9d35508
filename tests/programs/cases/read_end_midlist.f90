! The end of the file met in the middle of a list-directed READ's list
! takes its END= branch; values read before it are kept.
program read_end_midlist
  integer :: a, b, c
  a = 0; b = 0; c = -1
  read (*, *, end=10) a, b, c
  print *, 'read', a, b, c
  stop
10 print *, 'end after', a, b, c
end program read_end_midlist
