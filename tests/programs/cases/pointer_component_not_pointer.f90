! A component that is not a POINTER, given for a POINTER dummy, is refused
! even when the structure is reached through a pointer.
module nodes
  type node
    integer :: v
    integer, pointer :: w
    type(node), pointer :: next
  end type node
contains
  subroutine take(q)
    integer, pointer :: q
    q = 1
  end subroutine take
end module nodes

program pointer_component_not_pointer
  use nodes
  type(node) :: n
  type(node), pointer :: head
  allocate (head)
  call take(n%v)
  call take(head%v)
  call take(head%next%w)
end program pointer_component_not_pointer
