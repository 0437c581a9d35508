! STOP with a text: the run time writes the text on standard error and ends
! the run normally.
program stop_text
  print *, 'running'
  stop 'all done'
end program stop_text
