! Unit conversions for temperatures and lengths, elemental over arrays,
! with optional scale factors and offsets passed on from callers.
module convert
  implicit none
  private
  integer, parameter, public :: sp = kind(1.0), dp = kind(1.0d0)
  public :: to_kelvin, scaled, describe
  interface to_kelvin
    module procedure to_kelvin_s, to_kelvin_d
  end interface
  interface scaled
    module procedure scaled_s, scaled_d
  end interface
contains
  elemental real(sp) function to_kelvin_s(t, unit, bias)
    real(sp), intent(in) :: t
    character, intent(in) :: unit
    real(sp), intent(in), optional :: bias
    select case (unit)
    case ('C', 'c')
      to_kelvin_s = t + 273.15
    case ('F', 'f')
      to_kelvin_s = (t - 32.0) * 5.0 / 9.0 + 273.15
    case default
      to_kelvin_s = t
    end select
    if (present(bias)) to_kelvin_s = to_kelvin_s + bias
  end function to_kelvin_s
  elemental real(dp) function to_kelvin_d(t, unit, bias)
    real(dp), intent(in) :: t
    character, intent(in) :: unit
    real(dp), intent(in), optional :: bias
    select case (unit)
    case ('C', 'c')
      to_kelvin_d = t + 273.15_dp
    case ('F', 'f')
      to_kelvin_d = (t - 32.0_dp) * 5.0_dp / 9.0_dp + 273.15_dp
    case default
      to_kelvin_d = t
    end select
    if (present(bias)) to_kelvin_d = to_kelvin_d + bias
  end function to_kelvin_d
  elemental real(sp) function scaled_s(x, factor, offset)
    real(sp), intent(in) :: x
    real(sp), intent(in), optional :: factor, offset
    scaled_s = x
    if (present(factor)) scaled_s = scaled_s * factor
    if (present(offset)) scaled_s = scaled_s + offset
  end function scaled_s
  elemental real(dp) function scaled_d(x, factor, offset)
    real(dp), intent(in) :: x
    real(dp), intent(in), optional :: factor, offset
    scaled_d = x
    if (present(factor)) scaled_d = scaled_d * factor
    if (present(offset)) scaled_d = scaled_d + offset
  end function scaled_d
  function describe(x, width) result(line)
    real(dp), intent(in) :: x(:)
    integer, intent(in), optional :: width
    character(len=120) :: line
    character(len=20) :: fmt
    integer :: w
    w = 9
    if (present(width)) w = width
    write (fmt, '(a, i0, a, i0, a)') '(', size(x), 'f', w, '.3)'
    write (line, fmt) x
  end function describe
end module convert
