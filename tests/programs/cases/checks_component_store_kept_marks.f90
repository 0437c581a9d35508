! Allocation checks of an array assignment's component target (-Hu with
! -He): a scalar stored into an unallocated ALLOCATABLE component gets 324
! though the shape check lowers the target first, and so does one whose
! value is read through a POINTER component; the run goes on.
program component_store_kept_marks
  implicit none
  type t
    real, allocatable :: x(:)
    real, pointer :: p
  end type
  type(t) :: s(2), q
  real, target :: r
  integer :: i
  r = 5.0
  q%p => r
  allocate(s(1)%x(2))
  s(2)%x = 1.0
  print *, 'broadcast'
  i = 2
  s(i)%x = q%p
  print *, 'pointer value'
  s(1)%x = q%p
  print *, s(1)%x
end program component_store_kept_marks
