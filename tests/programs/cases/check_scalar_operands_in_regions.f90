! Under -Hux: array statements whose operands include checked scalars and
! scalar elements, inside loops and procedures.
program checked_scalar_operands
  implicit none
  real :: a(6), b(6), x
  integer :: i, k(3)
  a = (/ (real(i), i = 1, 6) /)
  x = 0.5
  k = (/ 3, 1, 2 /)
  b = a + x
  print '(6f6.1)', b
  b = x * a - a(k(2))
  print '(6f6.1)', b
  call work(a, b, 6, x)
  print '(6f6.1)', b
end program

subroutine work(a, b, n, s)
  implicit none
  integer, intent(in) :: n
  real :: a(n), b(n), s, y
  integer :: j
  do j = 1, 2
    y = s * j
    b = a + y
    b(2:n) = b(1:n-1) * s + a(j)
  end do
end subroutine
