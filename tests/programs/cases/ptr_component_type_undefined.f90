! A POINTER component may name a type defined later in the unit, but the
! unit must define it.
module ptr_comp_type_undefined_m
  type node
    type(node), pointer :: next => null()
    type(payload), pointer :: data => null()
    type(missing), pointer :: lost => null()
  end type
  type payload
    integer :: value
  end type
end module

program ptr_component_type_undefined
  type holder
    integer :: k
    type(absent), pointer :: p
  end type
  type(holder) :: h
  h%k = 1
  nullify(h%p)
  print *, h%k, associated(h%p)
end program
