! A reference whose run-time entry the libraries do not export (the
! tangent in quarter turns): the compiler refuses the program.
program missing_entry
  real :: x
  x = 0.5
  print *, tanq(x)
end program
