program array_statement_motion
  implicit none
  real :: a(5), b(5), c(5)
  real :: x, y
  integer :: k, i
  b = (/ (real(i), i = 1, 5) /)
  x = 2.0
  a = b + x
  y = a(3)
  c = a * y
  k = 0
  b = c + 1.0
  call bump(k)
  a = b * k
  x = a(1)
  b = x - a
  print '(5f8.1)', a
  print '(5f8.1)', b
  print '(5f8.1)', c
  print '(i4,2f8.2)', k, y, x
contains
  subroutine bump(n)
    integer n
    n = n + 3
  end subroutine
end program array_statement_motion
