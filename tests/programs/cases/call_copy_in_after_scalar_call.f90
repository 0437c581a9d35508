! An array function whose actual is copied in (a vector-subscripted section
! to an explicit-shape dummy), called beside a scalar function reference
! inside an array expression: the copy and its call go in front of the
! scalar call, whose result the enclosing call still reads.
module copy_in_calls
  implicit none
contains
  function mix(a, b) result(c)
    real, intent(in) :: a(3), b(3)
    real :: c(3)
    c = a * 10 + b
  end function
  elemental real function larger(a, b)
    real, intent(in) :: a, b
    larger = max(a, b)
  end function
  real function half(a)
    real, intent(in) :: a
    half = a / 2
  end function
  function scaled(a, f) result(c)
    real, intent(in) :: a(:), f
    real :: c(size(a))
    c = a * f
  end function
end module

program call_copy_in_after_scalar_call
  use copy_in_calls
  implicit none
  real :: x(3) = (/ 1., 2., -1. /), y(3) = (/ 0.5, 1., 3. /), z(3) = (/ -2., 0.25, 1. /)
  real :: s = 1.5, r(3)
  integer :: iv(3) = (/ 3, 1, 2 /)
  r = x + scaled(mix(y(iv), z), larger(s, 1.5))
  print '(3f10.4)', r
  r = (z - x) + abs(scaled(mix(y(iv), z), larger(s, 1.)))
  print '(3f10.4)', r
  r = x + scaled(mix(y(iv), z(3:1:-1)), half(s))
  print '(3f10.4)', r
  r = scaled(mix(y(iv), z), half(s) + 1) - x * larger(s, 2.)
  print '(3f10.4)', r
  write (*, '(3f10.4)') x - scaled(mix(x(iv), y(iv)), half(y(2))) * 2
end program
