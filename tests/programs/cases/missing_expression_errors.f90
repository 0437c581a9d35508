! A closing parenthesis or bracket where an expression starts is refused.
program missing_expression_errors
  implicit none
  integer :: i, b(3, 3)
  i = )
  i = /)
  b(1, 2) = ) * i + 2
  forall (i = 1:3) b(i, i) = )
  do i = 1, )
  end do
  goto (10) )
10 print *, i
end program
