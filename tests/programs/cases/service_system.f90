! A command run through the command processor; its result is 0.
program service_system
  integer :: zc_system, n
  n = zc_system('echo ran; exit 3', 1, 0)
  print *, n
end program
