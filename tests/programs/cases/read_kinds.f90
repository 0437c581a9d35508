! List-directed READ of values of several types, one across two records.
program read_kinds
  integer :: i, j, k
  real(8) :: d
  logical :: l
  character(len=4) :: c
  complex :: z
  read *, i, j
  read *, k
  read *, d, l
  read *, c
  read *, z
  print *, i, j, k
  print *, d, l
  print *, c
  print *, z
end program read_kinds
