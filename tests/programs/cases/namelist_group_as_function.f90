! A namelist group name followed by a parenthesis is no function reference,
! array element or substring.
program namelist_group_as_function
  real :: q
  character(len=4) :: c
  namelist /grp/ q, c
  q = grp(1) + 1.0
  c = grp(1:2)
  grp(2) = 3.0
  print *, q, c
end program
