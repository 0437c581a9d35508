! ALLOCATE of more storage than a 32-bit address space holds: 2 GiB or
! more, or an element count past 2**32, from constant and run-time
! bounds. With STAT= the status is 912 and the object stays unallocated;
! a later ALLOCATE that fits succeeds. Without STAT= the run stops with 912.
program allocate_overflow
  implicit none
  real, allocatable :: big(:)
  integer, allocatable :: sq(:, :), cube(:, :, :)
  real(8), allocatable :: wide(:)
  integer :: st, n
  n = 600000000
  allocate (big(n), stat=st)
  print *, st, allocated(big)
  allocate (sq(65537, 65537), stat=st)
  print *, st, allocated(sq)
  n = 65537
  allocate (sq(n, n), stat=st)
  print *, st, allocated(sq)
  n = 100000
  allocate (cube(n, n, n), stat=st)
  print *, st, allocated(cube)
  n = 268435456
  allocate (wide(n), stat=st)
  print *, st, allocated(wide)
  allocate (sq(n / 65536, 3), stat=st)
  print *, st, size(sq)
  n = 600000000
  allocate (big(n))
  print *, 'not reached'
end program allocate_overflow
