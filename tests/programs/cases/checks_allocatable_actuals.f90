! ALLOCATABLE actuals (-Ha): their allocated size is compared against
! an explicit-shape dummy's (316), a zero-size one too.
program checks_allocatable_actuals
  implicit none
  real, allocatable :: h(:), g(:,:)
  allocate (h(3), g(2,5))
  h = 1.0
  g = 2.0
  call takes_four(h)
  call takes_four(g)
  deallocate (h)
  allocate (h(0))
  call takes_four(h)
  print *, 'done'
end program checks_allocatable_actuals

subroutine takes_four(x)
  real :: x(4)
  print *, 'four'
end subroutine takes_four
