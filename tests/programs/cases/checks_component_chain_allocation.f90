! Undefined-value checks (-Hu) of an array assignment's operands that are
! whole POINTER or ALLOCATABLE components: an associated one and an
! allocated one are silent; an unallocated one gives 324 naming it, which
! ends the run (the program would read through a null base).
program component_chain_allocation
  implicit none
  type holder
    integer, allocatable :: v(:)
    integer, pointer :: p(:)
  end type
  type(holder) :: r, s
  integer :: b(3)
  integer, target :: w(3)
  b = 1
  w = 5
  allocate(r%v(3))
  r%p => w
  r%v = b + r%p
  print '(3i4)', r%v
  r%v = r%v * 2 + s%v
  print *, 'not reached'
end program component_chain_allocation
