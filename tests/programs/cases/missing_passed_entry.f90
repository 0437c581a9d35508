! A specific intrinsic passed as an actual argument whose run-time entry
! the libraries do not export: the compiler refuses the program.
program missing_passed_entry
  intrinsic qsin
  real(16) :: x
  x = 1.0
  call apply(qsin, x)
end program
