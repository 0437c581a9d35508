! A function that is not PURE (a module function, an external one) may
! not be referenced in a FORALL body or mask nor in a PURE procedure; PURE
! and ELEMENTAL module functions, reached by USE, may.
module purity_kinds
  implicit none
contains
  real function plain(i)
    integer, intent(in) :: i
    plain = i
  end function
  pure real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function
  elemental real function halve(x)
    real, intent(in) :: x
    halve = x / 2
  end function
end module

program impure_function_references
  use purity_kinds
  implicit none
  real :: a(5)
  real, external :: other
  integer :: i
  forall (i = 1:5) a(i) = twice(real(i)) + halve(1.0)
  forall (i = 1:5) a(i) = plain(i)
  forall (i = 1:5, plain(i) > 2.0) a(i) = 0
  forall (i = 1:5) a(i) = other(i)
  a(1) = plain(1) + other(1)
  print *, a, f(2.0)
contains
  pure real function f(x)
    real, intent(in) :: x
    f = twice(x) + plain(1)
  end function
end program
