! A name referenced as a function in a statement function's body is not
! made an array by a later declaration.
subroutine dummies(a, b, n)
  c(i) = a(i) + b(i)
  integer n, i, a(n), b(n)
end subroutine

subroutine local_array()
  c(i) = w(i) + 1
  integer i, w(10)
end subroutine

subroutine dimension_statement(a, n)
  integer n, i
  c(i) = a(i) + 1
  dimension a(n)
end subroutine

subroutine dimension_attribute(a, n)
  integer n, i
  c(i) = a(i) + 1
  real, dimension(n) :: a
  print *, c(1)
end subroutine
