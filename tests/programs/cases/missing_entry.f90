! A shift by a variable count is a call of a run-time entry that the
! libraries do not export: the compiler refuses the program.
program missing_entry
  integer :: i, n
  i = 1
  n = 4
  print *, ishft(i, n)
end program
