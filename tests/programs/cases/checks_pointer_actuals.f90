! POINTER and ALLOCATABLE dummies (-Ha): an actual without the dummy's
! attribute is reported (314) as well as the missing interface (1569).
program checks_pointer_actuals
  implicit none
  real, target :: a(4)
  real, pointer :: p(:)
  real, allocatable :: h(:)
  a = 1.0
  allocate (h(3))
  h = 2.0
  p => a
  call takes_pointer(a)
  call takes_pointer(p)
  call takes_pointer(h)
  call takes_allocatable(h)
  call takes_allocatable(a)
  call takes_allocatable(p)
  print *, 'done'
end program checks_pointer_actuals

subroutine takes_pointer(x)
  real, pointer :: x(:)
  print *, 'pointer'
end subroutine takes_pointer

subroutine takes_allocatable(x)
  real, allocatable :: x(:)
  print *, 'allocatable'
end subroutine takes_allocatable
