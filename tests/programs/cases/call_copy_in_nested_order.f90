! Array functions whose actuals are copied in (sections that are not
! contiguous to explicit-shape and assumed-size dummies), nested in the
! array operands of other calls beside scalar function references: each
! copy and its call run before the code that reads the result.
module copy_in_nested
  implicit none
contains
  function mix(a, b) result(c)
    real, intent(in) :: a(3), b(3)
    real :: c(3)
    c = a * 0.5 + b(3:1:-1)
  end function
  function neg(a) result(c)
    real, intent(in) :: a(:)
    real :: c(size(a))
    c = -a
  end function
  real function half(a)
    real, intent(in) :: a
    half = a * 0.5
  end function
  real function first(a)
    real, intent(in) :: a(*)
    first = a(1)
  end function
  elemental real function larger(a, b)
    real, intent(in) :: a, b
    larger = max(a, b) - 0.25 * min(a, b)
  end function
  function scaled(a, f) result(c)
    real, intent(in) :: a(:), f
    real :: c(size(a))
    c = a * f * 0.5
  end function
  function fixed(a) result(c)
    real, intent(in) :: a(3)
    real :: c(3)
    c = a(3:1:-1) + 1
  end function
end module

program call_copy_in_nested_order
  use copy_in_nested
  implicit none
  type cell
    real :: c
  end type
  type holder
    real :: v(3)
  end type
  real :: x(3) = (/ 1., 2., -1. /), y(3) = (/ 0.5, 1., 3. /), w(5) = (/ 1., -1., 2., 0., 3. /)
  real :: s = 1.5, r(3)
  integer :: iv(3) = (/ 3, 1, 2 /)
  type(cell) :: q(3)
  type(holder) :: pp
  q%c = (/ 0.75, -1.25, 2. /)
  pp%v = (/ -0.5, 1.75, 0.25 /)
  r = scaled(-fixed(y(iv)), half(first(x(3:1:-1))))
  print '(3f10.4)', r
  r = scaled(-fixed(q%c), larger(first(x(3:1:-1)), 0.75))
  print '(3f10.4)', r
  r = scaled(mix(-fixed(q%c), y), larger(first(x(3:1:-1)), half(s)))
  print '(3f10.4)', r
  r = -scaled(mix(-fixed(q%c), neg(pp%v) + fixed(w(1:5:2))), -larger(first(x(3:1:-1)), half(s)))
  print '(3f10.4)', r
  r = x + scaled(scaled(-fixed(y(iv)), half(first(x(3:1:-1)))), -half(first(w(5:1:-2))))
  print '(3f10.4)', r
  r = scaled(neg(-mix(fixed(w(5:1:-2)), -fixed(q%c))), half(first(q%c)) + first(w(2:5:3)))
  print '(3f10.4)', r
end program
