! An elemental procedure is pure: a function's dummies need INTENT(IN), a
! subroutine's an INTENT.
module elemental_dummy_intents_m
contains
  elemental real function half(x)
    real :: x
    half = x / 2
  end function
  elemental real function twice(x)
    real, intent(inout) :: x
    twice = 2 * x
  end function
  elemental subroutine copy(a, b)
    real, intent(in) :: a
    real :: b
    b = a
  end subroutine
  elemental subroutine clip(a, lo)
    real, intent(inout) :: a
    real, intent(in) :: lo
    a = max(a, lo)
  end subroutine
end module
