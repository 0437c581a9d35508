module mbshades
  implicit none
  enum color
    enumerator :: red, green, blue = 5
  end enum color
  enum (kind=1) small
    enumerator :: tiny = 126, top
  end enum
  type(color) :: shade = blue
contains
  integer function twice(c)
    type(color), intent(in) :: c
    twice = 2 * c
  end function
end module
