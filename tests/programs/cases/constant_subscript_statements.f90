! Constant subscripts of named-constant arrays outside their bounds in
! executable statements are refused; subscripts inside them, variable
! subscripts and sections are not.
program constant_subscript_statements
  implicit none
  integer, parameter :: a(3) = (/ 1, 2, 3 /)
  integer, parameter :: b(-1:1) = (/ 4, 5, 6 /)
  integer :: i, k(3)
  i = 2
  print *, a(4)
  print *, b(2)
  print *, a(1) + b(-2)
  print *, a(1), a(3), b(-1), b(1), a(i), a(2:3), b(0)
  k = a
  print *, k
end program constant_subscript_statements
