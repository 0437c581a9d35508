! Uses the module of spoilt.f90 through its spoilt module information file.
program user
  use spoilt
  call bump()
  print *, total
end program user
