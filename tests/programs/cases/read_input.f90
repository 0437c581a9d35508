! List-directed READ from standard input into INTEGER, REAL and CHARACTER
! variables, echoed by PRINT.
program read_input
  integer :: i, j
  real :: x
  character(len=6) :: c
  read *, i, j
  read *, x
  read *, c
  print *, i, j
  print *, x
  print *, c
end program read_input
