! A module using a type whose components are PRIVATE in its own module:
! its procedures may not name them either (in an expression, through a
! component of another type, as an assignment's target).
module mbsealed
  implicit none
  type pt
    private
    integer :: x = 1
  end type
  type wrap
    type(pt) :: inner
  end type
end module

module mbpeeks
  use mbsealed
  implicit none
contains
  integer function peek(w, p)
    type(wrap), intent(inout) :: w
    type(pt), intent(inout) :: p
    peek = w%inner%x
    p%x = 2
  end function
end module
