! ALLOCATE of a pointer component of a type with default initialisation:
! the new target gets the type's initial values at its own address, for
! a scalar target and for each element of an array target.
module nodes
  type node
    integer :: a = 11
    integer :: b = 22
    type(node), pointer :: next => null()
    type(node), pointer :: row(:) => null()
  end type node
end module nodes

program alloc_component_init
  use nodes
  type(node), pointer :: top
  type(node) :: local
  integer :: k
  allocate (top)
  print '(2I4,L2)', top%a, top%b, associated(top%next)
  top%a = 1
  top%b = 2
  allocate (top%next)
  print '(2I4,L2)', top%next%a, top%next%b, associated(top%next%next)
  print '(2I4)', top%a, top%b
  allocate (local%row(3))
  do k = 1, 3
    print '(I2,2I4,L2)', k, local%row(k)%a, local%row(k)%b, associated(local%row(k)%next)
  end do
  local%row(2)%a = 5
  allocate (local%row(2)%next)
  print '(3I4)', local%row(2)%a, local%row(2)%next%a, local%row(2)%next%b
end program alloc_component_init
