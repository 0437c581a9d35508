! Initial values from declarations and DATA statements (a repeat count), and
! a named constant.
program initial_values
  integer :: a(3) = (/ 1, 2, 3 /)
  integer :: n
  real :: r(2)
  integer, parameter :: k = 5
  character(len=3) :: s
  data n / 11 /
  data r / 2*1.5 /
  data s / 'xyz' /
  print *, a
  print *, n, k
  print *, r
  print *, s
end program initial_values
