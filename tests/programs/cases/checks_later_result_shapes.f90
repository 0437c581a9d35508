! Shape checks (-He) of a user function's array result that follows
! another array operand (its call runs before the statement's loop):
! results of the operands' shape are silent; a 5-element target given a
! 5-element section plus a result of 6 gives 329 naming A and F,
! serious, which ends the run.
program checks_later_result_shapes
  implicit none
  integer :: a(5), b(8), n
  n = 5
  a = 1
  b = 2
  a = a + f(n)
  a(2:n) = b(1:n-1) * 2 - f(n-1) + a(1:4)
  print '(5i4)', a
  a = b(1:n) + f(n+1)
  print *, 'not reached'
contains
  function f(k)
    integer :: k, f(k)
    f = k
  end function f
end program checks_later_result_shapes
