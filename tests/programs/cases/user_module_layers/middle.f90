module units_middle
  use units_base, only: rk, base_scale => scale_value, set_scale, convert, registered
  implicit none
  private
  public :: rk, doubled, convert, registered, describe, set_scale
  type, public :: measure
    real(rk) :: value
    character(len=4) :: unit
  end type measure
contains
  elemental real(rk) function doubled(x)
    real(rk), intent(in) :: x
    doubled = 2.0_rk * base_scale(x)
  end function doubled
  function describe(m) result(s)
    type(measure), intent(in) :: m
    character(len=20) :: s
    write (s, '(f8.2, 1x, a)') m%value, m%unit
  end function describe
end module units_middle
