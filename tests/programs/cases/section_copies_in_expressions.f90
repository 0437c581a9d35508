! Sections passed through contiguous copies to functions of explicit-shape
! and assumed-size dummies, more than one call of a statement needing its
! copy, and a copy given back before the next call reads the array.
module sce_functions
  implicit none
contains
  real function g(x)
    real :: x(*)
    g = x(1) * 1000.0 + x(2) * 100.0 + x(3)
  end function
  real function h(x, n)
    integer, intent(in) :: n
    real :: x(n)
    h = x(n) - x(1)
    x(1) = -x(1)
  end function
end module
program section_copies_in_expressions
  use sce_functions
  implicit none
  real :: a(10), b(10), x
  integer :: i, n
  n = 9
  a = (/ (real(i), i = 1, 10) /)
  b = a * 2.0
  x = g(a(1:n:2)) + g(b(2:n))
  print '(f10.1)', x
  x = g(a(1:n:2)) + g(b(1:n:4))
  print '(f10.1)', x
  x = 1.0 + g(b(1:n:4))
  print '(f10.1)', x
  x = g(a(n:1:-3)) - h(b(1:n:4), 3)
  print '(f10.1)', x
  print '(10f6.1)', b
  x = h(a(2:n:3), 3) + g(b(2:n:3))
  print '(f10.1)', x
  print '(10f6.1)', a
end program
