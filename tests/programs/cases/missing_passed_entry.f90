! A specific REAL(16) intrinsic passed as an actual argument: its run-time
! entry is exported, so the program compiles and calls it.
program missing_passed_entry
  intrinsic qsin
  real(16) :: x
  x = 1.0
  call apply(qsin, x)
end program

subroutine apply(f, x)
  real(16), external :: f
  real(16) :: x
  print *, f(x)
end subroutine
