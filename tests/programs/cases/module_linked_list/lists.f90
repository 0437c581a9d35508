! A module with a type of POINTER components, a list head and the
! procedures that grow and sum the list.
module lists
  type node
    integer :: value
    type(node), pointer :: next
  end type
  type(node), pointer :: head
  integer :: length = 0
contains
  subroutine start
    nullify(head)
  end subroutine
  subroutine push(v)
    integer, intent(in) :: v
    type(node), pointer :: n
    allocate(n)
    n%value = v
    n%next => head
    head => n
    length = length + 1
  end subroutine
  integer function total(first)
    type(node), pointer :: first
    type(node), pointer :: p
    total = 0
    p => first
    do while (associated(p))
      total = total + p%value
      p => p%next
    end do
  end function
end module
