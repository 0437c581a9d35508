! Allocation checks (-Hu): reading an allocatable array after DEALLOCATE
! gives 324 naming it, a warning after which the program ends, as the
! read would go through the released descriptor. ALLOCATED() and the
! allocated array's reads are silent.
program checks_unallocated
  implicit none
  real, allocatable :: a(:)
  integer :: i
  print *, allocated(a)
  allocate(a(3))
  a = (/ (real(i), i = 1, 3) /)
  print *, a(2), sum(a)
  deallocate(a)
  print *, a(1)
end program checks_unallocated
