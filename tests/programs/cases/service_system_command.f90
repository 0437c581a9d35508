! SYSTEM with the command alone: as a function (the command processor
! runs it, the result is 0) and as a subroutine.
program service_system_command
  integer :: system, n
  n = system('echo ran; exit 3')
  print *, n
  call run()
end program

subroutine run()
  call system('echo called')
end subroutine
