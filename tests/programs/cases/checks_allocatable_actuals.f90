! ALLOCATABLE actuals (-Ha): their allocated size is compared against an
! explicit-shape dummy's (316), a zero-size one's too, and so is that of
! an ALLOCATABLE dummy passed on.
module allocatable_passes
contains
  subroutine passes(x)
    real, allocatable :: x(:)
    call takes_four(x)
  end subroutine passes
end module allocatable_passes

program checks_allocatable_actuals
  use allocatable_passes
  implicit none
  real, allocatable :: h(:), g(:,:)
  allocate (h(3), g(2,5))
  h = 1.0
  g = 2.0
  call takes_four(h)
  call takes_four(g)
  call passes(h)
  deallocate (h)
  allocate (h(0))
  call takes_four(h)
  deallocate (h)
  allocate (h(5))
  h = 3.0
  call passes(h)
  print *, 'done'
end program checks_allocatable_actuals

subroutine takes_four(x)
  real :: x(4)
  print *, 'four', size(x)
end subroutine takes_four
