module units_base
  implicit none
  private
  integer, parameter, public :: rk = kind(1.0d0)
  real(rk), parameter, public :: g0 = 9.80665_rk
  integer, public, save :: registered = 0
  real(rk), save :: hidden_scale = 2.0_rk
  public :: scale_value, set_scale, convert
  interface convert
    module procedure convert_r, convert_i, convert_v
  end interface
contains
  elemental real(rk) function scale_value(x)
    real(rk), intent(in) :: x
    scale_value = x * hidden_scale
  end function scale_value
  subroutine set_scale(s)
    real(rk), intent(in) :: s
    hidden_scale = s
    registered = registered + 1
  end subroutine set_scale
  real(rk) function convert_r(x, factor)
    real(rk), intent(in) :: x
    real(rk), intent(in), optional :: factor
    convert_r = x * g0
    if (present(factor)) convert_r = convert_r * factor
  end function convert_r
  integer function convert_i(i)
    integer, intent(in) :: i
    convert_i = i * 1000
  end function convert_i
  function convert_v(v) result(r)
    real(rk), intent(in) :: v(:)
    real(rk) :: r(size(v))
    r = v * g0
  end function convert_v
end module units_base
