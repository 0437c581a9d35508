module mbpalette
  use mbshades, only: color, red, blue, shade
  implicit none
contains
  integer function tone(c)
    type(color), intent(in) :: c
    tone = c + 100
  end function
end module
