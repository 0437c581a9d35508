! A module passing the generics on, and using them itself.
module gnas_mid
  use gnas_shapes
  implicit none
  private
  public :: show, width, twice
contains
  real function twice(x)
    real, intent(in) :: x
    twice = sum(width((/ x, x /)))
    call show((/ x, twice /))
  end function twice
end module gnas_mid
