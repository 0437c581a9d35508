! Store checks (-Hu): an element store into an unallocated ALLOCATABLE
! array gives 324 before it, and the program ends there.
program checks_store_element
  implicit none
  real, allocatable :: a(:)
  integer :: i
  i = 1
  a(i) = 1.0
  print *, 'not reached'
end program checks_store_element
