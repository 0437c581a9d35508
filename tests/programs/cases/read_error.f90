! Reading a number from text that is not one: the run time reports each bad
! character, takes its corrective action (the value 0) and goes on; the
! error summary and status 4 end the run.
program read_error
  integer :: n
  print *, 'reading'
  read *, n
  print *, 'read', n
end program read_error
