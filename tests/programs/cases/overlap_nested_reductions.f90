! A reduction of the assigned array inside a nested operation of the right
! side is evaluated before any element is stored.
program overlap_nested_reductions
  implicit none
  integer :: a(9), c(9), i
  real :: x(6)
  c = (/ (10 * i, i = 1, 9) /)
  a = (/ (i, i = 1, 9) /)
  a(6:8) = c(6:8) + sum(a(1:9:2)) + 5
  write (*, '(9i6)') a
  a = (/ (i, i = 1, 9) /)
  a(2:9) = (c(1:8) * maxval(a)) + 2
  write (*, '(9i6)') a
  a = (/ (i, i = 1, 9) /)
  a(6:8) = -(c(6:8) + dot_product(c(5:9), a(1:9:2)))
  write (*, '(9i6)') a
  a = (/ (i, i = 1, 9) /)
  a(1:5) = 2 * (a(5:9) - minval(a(3:9))) + count(a > 4)
  write (*, '(9i6)') a
  x = (/ (real(i), i = 1, 6) /)
  x(2:6) = (x(1:5) + 1.0) * (sum(x) / 7.0)
  write (*, '(6f8.3)') x
end program
