! A second ALLOCATE of an allocated array without STAT= ends the program
! with a message naming the object.
program allocate_twice
  implicit none
  integer, allocatable :: b(:)
  allocate (b(3))
  b(1) = 1
  print *, 'first', b(1)
  allocate (b(3))
  print *, 'not reached'
end program allocate_twice
