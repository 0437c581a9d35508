! NULL() is no value of an expression: 2551 in an assignment, an output
! list and as an operand; as a pointer value it is taken.
module null_value_types
  type node
    integer :: k
    type(node), pointer :: next
  end type node
contains
  subroutine take(p)
    real, pointer :: p
    print *, associated(p)
  end subroutine take
end module null_value_types

program null_as_value
  use null_value_types
  real, pointer :: p
  real :: y
  type(node) :: n
  p => null()
  n = node(1, null())
  call take(null())
  y = null()
  y = null() + 1.0
  y = -null()
  print *, null()
end program null_as_value
