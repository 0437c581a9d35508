! MAXVAL and MINVAL start at the most negative (positive) finite value of
! the kind and keep it unless an element is strictly better: infinities of
! the wrong sign and NaNs leave -HUGE (HUGE), whole arrays, along DIM and
! under MASK alike.
program maxval_minval_infinities
  implicit none
  real :: a(2, 3), inf, nan
  real(8) :: d(3)
  logical :: m(2, 3)
  integer :: i
  inf = transfer(2139095040, 1.0)
  nan = transfer(2143289344, 1.0)
  a = reshape((/-inf, -inf, nan, 2.0, -inf, inf/), (/2, 3/))
  m = .true.
  m(2, 2) = .false.
  d = (/(-real(inf, 8), i = 1, 3)/)
  print *, maxval(a(:, 1)), minval(-a(:, 1)), maxval(d), minval(-d)
  print *, maxval(a, 1), minval(a, 2)
  print *, maxval(a, 1, m), maxval(a, mask=m), minval(a, mask=a > 0)
  print *, maxval(a(:, 3)), minval(a(2:2, 2:3), 2), maxval((/nan, nan/))
end program
