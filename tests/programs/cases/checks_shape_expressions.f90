! Shape checks (-He) of operands whose subscripts are expressions: a
! shift of an array onto itself conforms and is silent; a target of 5
! elements given 7 gives 329, serious, which ends the run.
program checks_shape_expressions
  implicit none
  real :: a(10), b(10)
  integer :: i, n
  n = 10
  i = 3
  do n = 1, 10
    a(n) = n
  end do
  n = 10
  b = 0.0
  a(i+1:n) = a(1:n-i)
  b(2:2*i) = a(i-1:i+3) + a(n-4:n)
  print *, a
  print *, b(1:6)
  b(2*i:n) = a(1:n-i)
  print *, 'not reached'
end program checks_shape_expressions
