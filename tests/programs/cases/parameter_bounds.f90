! PARAMETER constants and a constant expression in bounds; whole arrays of
! several types with initial values printed.
program parameter_bounds
  integer, parameter :: n = 3, m = n * 2 - 1
  integer :: a(n), b(0:m)
  character(len=2) :: c(2) = (/ 'ab', 'cd' /)
  logical :: l(2) = (/ .true., .false. /)
  real(8) :: r(2) = (/ 1.0d0, -2.5d0 /)
  data a / 3*7 /
  data b / 0, 1, 2, 3, 4, 5 /
  print *, a
  print *, b
  print *, l
  print *, r
  print *, m
end program parameter_bounds
