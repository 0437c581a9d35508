! Undefined-value checks (-Hu) of structures with POINTER and ALLOCATABLE
! components: the other components start undefined (in a local, a
! component structure, an element of an array component, a module
! variable and an INTENT(OUT) dummy), while the descriptors stay sound:
! the components are unallocated or disassociated and work as usual.
module hu_pointer_parts
  implicit none
  type node
    integer :: id
    real, pointer :: p(:)
    integer, allocatable :: list(:)
    type(node), pointer :: next => null()
    real :: weight
  end type node
  type wrap
    type(node) :: item
    type(node) :: many(2)
    integer :: count
  end type wrap
  type(node), save :: global
contains
  subroutine reset(n)
    type(node), intent(out) :: n
    n%id = 5
  end subroutine reset
end module hu_pointer_parts

subroutine work()
  use hu_pointer_parts
  implicit none
  type(node) :: a
  type(wrap) :: w
  real, target :: t(3)
  integer :: k
  k = 0
  t = 1.5
  a%p => t
  allocate(a%list(2))
  a%list = 4
  print *, associated(a%next), allocated(a%list), allocated(w%item%list), allocated(w%many(2)%list)
  print *, size(a%p), a%list(2), a%p(3)
  if (a%weight > 0.0) k = 1
  if (w%many(2)%id > 0) k = 2
  if (w%count > 0) k = 3
  a%weight = 2.0
  a%id = 1
  call reset(a)
  print *, a%id, allocated(a%list), associated(a%next)
  if (a%weight > 0.0) k = 4
  allocate(global%list(1))
  global%list(1) = 9
  print *, allocated(global%list), associated(global%next), global%list(1)
  if (global%id > 0) k = 5
  deallocate(global%list)
end subroutine work

program checks_undefined_pointer_parts
  call work()
end program checks_undefined_pointer_parts
