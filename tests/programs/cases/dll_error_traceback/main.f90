! The program: the error in the DLL ends it, with a traceback that goes
! from the DLL's routine into the program.
program dll_error_traceback
  dllimport divide, fill
  integer :: k
  call fill(3)
  call divide(7, 2, k)
  print *, k
  call divide(7, 0, k)
  print *, 'not reached', k
end program
