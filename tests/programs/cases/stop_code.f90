! STOP with a code: the run time writes the code on standard error and ends
! the run normally (status 0).
program stop_code
  integer :: i
  i = 3
  print *, 'before', i
  if (i == 3) stop 3
  print *, 'not reached'
end program stop_code
