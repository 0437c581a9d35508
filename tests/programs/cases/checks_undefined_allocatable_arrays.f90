! Undefined-value checks (-Hu) of ALLOCATABLE arrays read whole or by
! sections: their elements are examined in the storage their array
! descriptors hold, and an unallocated one reports 324 once (the program
! then ends).
program undefined_allocatable_arrays
  implicit none
  integer, allocatable :: x(:), z(:,:)
  integer :: y(3)
  character(len=40) :: line
  allocate (x(3), z(2,2))
  x(1) = 1
  x(3) = 3
  y = x
  y(1:2) = x(1:3:2)
  y(1:2) = x(2:3)
  z(:,1) = 5
  print *, z(:,1)
  write (line, *) z(1,:)
  write (line, *) x
  x(2) = 2
  y = x + 1
  print *, y, x(1:2)
  deallocate (x)
  y(1:2) = x(1:2)
end program undefined_allocatable_arrays
