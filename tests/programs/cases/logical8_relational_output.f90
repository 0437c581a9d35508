! Default LOGICAL(8) (-CcL4L8): relational values of function results
! written as output items are converted to the item's kind.
program logical8_relational_output
  implicit none
  real :: u(3), x
  integer :: i(3)
  u = 0.5
  x = 4.0
  i = (/ 1, -2, 3 /)
  print *, sum(u) > 0.0, sqrt(x) < 1.0, maxval(i) == 3, x > 0.0
  print *, sum(i) > 5, .not. (minval(u) > 1.0), size(u) /= 3
end program logical8_relational_output
