! Allocation checks (-Hu): an array value stored into an unallocated
! ALLOCATABLE component would go through the null base: 324, and the
! program ends; a scalar gets 324 and the run goes on, and an allocated
! component takes the array silently.
program component_store
  implicit none
  type t
    real, allocatable :: x(:)
  end type
  real :: v(3) = (/ 1., 2., 3. /)
  type(t) :: s(2)
  integer :: i
  allocate(s(1)%x(3))
  i = 1
  s(i)%x = v
  s(2)%x = 1.0
  print *, 'after scalar', s(1)%x
  i = 2
  s(i)%x = v
  print *, 'not reached'
end program component_store
