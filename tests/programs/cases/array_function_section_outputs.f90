! Non-contiguous sections passed to an array function's explicit-shape
! dummies outside array statements (output lists, actuals of a CALL,
! reductions): each goes through a contiguous copy, given back after the
! call for an INTENT(INOUT) dummy.
module array_function_sections
  implicit none
contains
  function doubled(x) result(r)
    integer, intent(inout) :: x(3)
    integer :: r(3)
    r = 2 * x
    x = x + 10
  end function
  function scaled(x, f) result(r)
    real, intent(in) :: x(2, 2)
    real, intent(in) :: f
    real :: r(4)
    r = f * reshape(x, (/ 4 /))
  end function
  subroutine show(y)
    integer, intent(in) :: y(:)
    print '(3i4)', y
  end subroutine
end module

program array_function_section_outputs
  use array_function_sections
  implicit none
  integer :: a(6) = (/ 1, 2, 3, 4, 5, 6 /), k
  real :: m(3, 4)
  m = reshape((/ (real(k), k = 1, 12) /), (/ 3, 4 /))
  print '(3i4)', doubled(a(5:1:-2))
  print '(6i4)', a
  call show(doubled(a(2:6:2)))
  print '(6i4)', a
  k = sum(doubled(a(1:5:2)))
  print '(7i4)', k, a
  print '(4f6.1)', scaled(m(1:3:2, 2:4:2), 0.5)
  print '(f6.1)', maxval(scaled(m(3:2:-1, 1:2), 1.0))
end program
