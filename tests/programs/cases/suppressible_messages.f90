! Messages that can be suppressed only warn: text after a format's final
! parenthesis is ignored, and so is a RETURN in a main program.
program suppressible_messages
  integer :: i
  i = 42
  write (6, '(1X, I3) JUNK') i
  print *, 'before return'
  return
end program
