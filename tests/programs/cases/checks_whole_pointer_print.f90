! Association checks (-Hu) of a whole POINTER array printed: associated
! ones (also of zero size) are silent, an unallocated ALLOCATABLE gives
! its own 324 and goes on, a disassociated pointer gives 1572 and stops.
program checks_whole_pointer_print
  implicit none
  real, pointer :: w(:) => null(), z(:)
  real, allocatable :: a(:)
  real, target :: t(3) = (/ 1.0, 2.0, 3.0 /)
  z => t(3:1)
  print *, 'zero', z
  z => t
  print *, z
  print *, a
  print *, 'start'
  print *, w
  print *, 'not reached'
end program checks_whole_pointer_print
