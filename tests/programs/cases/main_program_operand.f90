! A main program's name is no data object: it is refused as an operand.
program prog
  integer :: i
  i = 2
  i = prog + 1
  if (prog > i) i = 0
end program
