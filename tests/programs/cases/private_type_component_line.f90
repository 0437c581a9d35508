! A public type with a component of a private type: the message names
! the component's line, not the module's end.
module hidden_parts
  implicit none
  private
  type part
    integer :: n
  end type part
  type, public :: whole
    integer :: count
    type(part) :: inner
  end type whole
  public :: touch
contains
  subroutine touch(w)
    type(whole), intent(inout) :: w
    w%count = w%count + 1
  end subroutine touch
end module hidden_parts
