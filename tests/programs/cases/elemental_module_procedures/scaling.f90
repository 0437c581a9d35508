! Elemental module procedures, one reached through a generic name.
module scaling
  implicit none
  interface scale
    module procedure scale_r8, scale_i
  end interface
contains
  elemental real(8) function scale_r8(x, f)
    real(8), intent(in) :: x, f
    scale_r8 = x * f
  end function
  elemental integer function scale_i(x, f)
    integer, intent(in) :: x, f
    scale_i = x * f
  end function
  elemental logical function even(i)
    integer, intent(in) :: i
    even = mod(i, 2) == 0
  end function
  elemental subroutine bump(a, by)
    integer, intent(inout) :: a
    integer, intent(in) :: by
    a = a + by
  end subroutine
end module
