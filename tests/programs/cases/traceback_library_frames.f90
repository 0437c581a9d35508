! With RUVI_TRACE set the traceback shows the run time's own routines
! through which the error passed.
program traceback_library_frames
  integer :: fseek
  print *, fseek(6, 0, 3)
end program
