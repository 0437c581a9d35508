! Pointer assignments whose pointer object is a component reference that
! does not end in a whole POINTER component are refused with 1386: an
! element or a section of a POINTER component, a component without the
! POINTER attribute, each with NULL() and with a target.
module shapes
  implicit none
  type holder
    integer, pointer :: p(:)
    integer :: k
  end type holder
end module shapes

subroutine element_of_pointer()
  use shapes
  type(holder) :: v
  v%p(1) => null()
end subroutine element_of_pointer

subroutine section_of_pointer()
  use shapes
  type(holder) :: v
  v%p(1:2) => null()
end subroutine section_of_pointer

subroutine plain_component()
  use shapes
  type(holder) :: v
  v%k => null()
end subroutine plain_component

subroutine plain_component_target()
  use shapes
  type(holder) :: v
  integer, target :: t
  v%k => t
end subroutine plain_component_target
