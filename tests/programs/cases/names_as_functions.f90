! A namelist group name or a scalar named constant followed by a parenthesis
! is no function reference, array element or substring.
program names_as_functions
  real :: q
  character(len=4) :: c
  integer, parameter :: k = 3
  character(len=*), parameter :: t = 'abcd'
  namelist /grp/ q, c
  q = grp(1) + 1.0
  c = grp(1:2)
  grp(2) = 3.0
  q = k(1) + 1
  c = t(2:3)
  print *, q, c
end program
