! A derived type's name written where a value is expected: in an
! expression, as a parenthesised format, in a condition, as an actual
! argument, and after a TYPE keyword read as the TYPE output statement.
program type_name_operands
  type point
    real :: x, y
  end type
  real :: v
  v = 1.0 + point
  print (point), v
  if (point) stop
  call show(point)
  type (point), save
  v = point
end program
