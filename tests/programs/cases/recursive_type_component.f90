! A list node that holds its own type without POINTER: the component is
! refused with the reason, the POINTER one beside it is taken.
module recursive_type_component
  implicit none
  type node
     integer :: key
     type(node) :: next
     type(node), pointer :: link
  end type
  type later_use
     type(missing) :: m
  end type
end module
