! A program without faults prints the same with and without run-time
! checks: array constructors whose implied DOs pass their variable to a
! function, index arrays by it, and stand as operands of array
! expressions, elemental references and reductions.
program checks_constructor_operands
  implicit none
  integer :: perm(5) = (/5,4,3,2,1/), v(5), i, n
  real :: x(5)
  n = 5
  v = (/ (tenfold(i), i = 1, n) /)
  print '(5i4)', v
  v = perm + (/ (tenfold(i), i = 1, n) /)
  print '(5i4)', v
  v = perm - (/ (perm(n + 1 - i), i = 1, n) /)
  print '(5i4)', v
  x = 0.5 * (/ (real(perm(i)), i = 1, n) /)
  print '(5f6.2)', x
  v = square(perm - (/ (i, i = 1, n) /))
  print '(5i4)', v
  print '(i6)', sum(perm * (/ (tenfold(i), i = 1, n) /))
contains
  integer function tenfold(k)
    integer, intent(in) :: k
    tenfold = 10 * k
  end function

  elemental integer function square(k)
    integer, intent(in) :: k
    square = k * k
  end function
end program checks_constructor_operands
