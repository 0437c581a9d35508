! Infinities and NaNs made by TRANSFER keep their values when they are
! stored as static data: DATA, initial values and constant arrays.
program constant_nonfinite_values
  implicit none
  real, parameter :: pinf = transfer(2139095040, 1.0)
  real, parameter :: ninf = transfer(-8388608, 1.0)
  real, parameter :: qnan = transfer(2143289344, 1.0)
  real(8), parameter :: dinf = transfer((/0, 2146435072/), 1d0)
  real, parameter :: row(3) = (/pinf, 1.0, ninf/)
  real :: x(2), y = pinf, w(2) = (/ninf, 1.0/)
  real(8) :: dx(2), dy = ninf
  data x /2*pinf/, dx /dinf, pinf/
  print *, x, y, w
  print *, dx, dy
  print *, (/pinf/), (/ninf, 2.0/), row(3:1:-1)
  print *, (/dinf/), minval((/pinf/)), maxval((/pinf, 1.0/))
  print *, (/qnan/) /= (/qnan/), row == pinf
end program
