! Scalar assignments of array elements under the subscript check alone:
! the element references are lowered ahead of the assignment and the
! values stay those of the statement read in order.
program checks_subscripts_ahead
  implicit none
  integer :: a(5), b(5), m(3, 3), i, j, k
  real :: r(4), x
  b = (/ 1, 2, 3, 4, 5 /)
  a = 0
  i = 2
  j = 4
  a(i) = b(j) + b(i) * 2
  a(b(1)) = a(i) - 1
  a(i + 1) = a(i + 1) + a(b(i)) + 7
  a(b(j) + 1) = -a(b(b(1)))
  do k = 1, 3
    m(k, :) = (/ k, k * 10, k * 100 /)
  end do
  m(i, 3) = m(3, i) - m(1, j - 1)
  r = (/ 0.5, 1.5, 2.5, 3.5 /)
  x = r(j) * r(i - 1) + b(3)
  r(b(2)) = x - r(1)
  a(5) = r(i) + 0.75
  print '(5i6)', a
  print '(3i6)', m
  print '(4f8.3, f8.3)', r, x
end program
