! The service subroutines that the compiler knows by name under -NZelto:
! FLUSH, SYSTEM with the command alone, PROMPT, GETENV, ERROR and EXIT.
program service_intrinsic_subroutines
  character(len=8) :: value
  write (6, '(a)') 'written'
  call flush(6)
  call system('echo from the command processor')
  call prompt('Value? ')
  call getenv('SERVICE_VALUE', value)
  print *, value
  call error('an error of the program')
  call exit(3)
end program
