program parenthesised_array_actuals
  ! An array or section in parentheses is an expression: the procedure gets
  ! a copy of its values, and the variable keeps its own.
  implicit none
  real :: a(6)
  character(len=2) :: c(4) = (/ 'ab', 'cd', 'ef', 'gh' /)
  integer :: i
  a = (/ (real(i), i = 1, 6) /)
  call negate((a(1:5:2)), 3)
  call negate((a), 6)
  call negate(a(2:6:2), 3)
  print '(6f6.1)', a
  call shout((c(1:4:3)), 2)
  call shout((c), 4)
  print '(4a3)', c
contains
  subroutine negate(x, n)
    integer, intent(in) :: n
    real :: x(n)
    x = -x
    print '(6f6.1)', x
  end subroutine negate
  subroutine shout(s, n)
    integer, intent(in) :: n
    character(len=2) :: s(n)
    s(1) = 'zz'
    print '(4a3)', s
  end subroutine shout
end program parenthesised_array_actuals
