! The program: the DLL's failed ALLOCATE ends it with the message of
! the line in the DLL.
program dll_allocate_failure
  dllimport fill
  call fill(3)
  call fill(600000000)
  print *, 'not reached'
end program
