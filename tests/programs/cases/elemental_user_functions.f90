! Elemental user functions with array actuals: in array assignments and
! expressions, sections, mixed scalar and array actuals, output lists,
! actual arguments, inside intrinsics and under WHERE.
program elemental_user_functions
  implicit none
  real :: v(5), w(5), al(4)
  integer :: i, m(2, 3)
  v = (/ (real(i), i = 1, 5) /)
  w = twice(v)
  print '(5f7.2)', w
  print '(5f7.2)', twice(v)
  w = 2*twice(v) + 1
  print '(5f7.2)', w
  w = f(v, 2.0)
  print '(5f7.2)', w
  w = 0
  w(2:5) = f(v(1:4), v(2:5))
  print '(5f7.2)', w
  w = f(v, sum(v))
  print '(5f7.2)', w
  w = f(y=v(2), x=v)
  print '(5f7.2)', w
  w = twice(twice(v) - 1)
  print '(5f7.2)', w
  print '(2f7.2)', sum(twice(v)), maxval(f(v, 3.0))
  print '(2l2, i3)', any(positive(v - 2.5)), all(positive(v)), count(positive(v - 3.5))
  print '(f7.2)', total(twice(v))
  call show(f(v(5:1:-2), 1.0))
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  m = clamp(m, 2, 5) * 10
  print '(6i4)', m
  print '(3i4)', clamp(m(2, :), 25, 45)
  al = (/ 4., 3., 2., 1. /)
  where (al > 2.0)
    w(1:4) = f(al, 0.5)
  elsewhere
    w(1:4) = -1
  end where
  print '(4f7.2)', w(1:4)
  do i = 1, 2
    w(1:4) = f(al, real(i))
    print '(4f7.2)', w(1:4)
  end do
  print '(4f7.2)', twice((/ 1., 2., 3., 4. /))
  v = twice(v)
  print '(5f7.2)', v
  call inner(al)
contains
  elemental real function twice(x)
    real, intent(in) :: x
    twice = 2*x
  end function
  elemental real function f(x, y)
    real, intent(in) :: x, y
    f = x*y - 1
  end function
  elemental logical function positive(x)
    real, intent(in) :: x
    positive = x > 0
  end function
  elemental integer function clamp(i, lo, hi)
    integer, intent(in) :: i, lo, hi
    clamp = min(max(i, lo), hi)
  end function
  real function total(a)
    real, intent(in) :: a(:)
    total = sum(a)
  end function
  subroutine show(a)
    real, intent(in) :: a(3)
    print '(3f7.2)', a
  end subroutine
  subroutine inner(a)
    real, intent(inout) :: a(:)
    a = f(a, a)
    print '(4f7.2)', a
    print '(f7.2)', maxval(twice(a))
  end subroutine
end program
