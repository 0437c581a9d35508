! Allocation checks (-Hu): a scalar stored into a never-allocated whole
! array gets 324 and the run goes on (nothing is stored), but an array
! value stored into one would go through the null base: 324, and the
! program ends.
program checks_unallocated_whole_store
  implicit none
  real, allocatable :: w(:)
  real :: v(3) = (/ 1., 2., 3. /)
  w = 0.0
  print *, 'after scalar'
  w = v * 2
  print *, 'not reached', allocated(w)
end program checks_unallocated_whole_store
