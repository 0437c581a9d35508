! ALLOCATE whose bounds give an extent past 2**31 - 1 (upper - lower + 1
! past the largest word): STAT=912 and the object stays unallocated, from
! run-time and constant bounds, INTEGER(8) ones past 2**32 too; empty and
! ordinary extents stay as they are.
! Without STAT= the run stops with 912.
program allocate_extent_overflow
  implicit none
  integer, allocatable :: a(:), b(:, :)
  integer(1), allocatable :: c(:)
  integer :: st, lo, hi
  integer(8) :: lo8, hi8
  lo = -2000000000
  hi = 2000000000
  allocate (a(lo:hi), stat=st)
  print *, st, allocated(a)
  allocate (c(lo:hi), stat=st)
  print *, st, allocated(c)
  lo = -2147483647
  hi = 5
  allocate (b(lo:hi, 2), stat=st)
  print *, st, allocated(b)
  allocate (c(-2000000000:2000000000), stat=st)
  print *, st, allocated(c)
  allocate (c(-2147483647:0), stat=st)
  print *, st, allocated(c)
  lo = 5
  hi = -2147483647
  allocate (c(lo:hi), stat=st)
  print *, st, size(c)
  deallocate (c)
  lo = -3
  hi = 4
  allocate (b(lo:hi, hi:lo), stat=st)
  print *, st, size(b, 1), size(b, 2)
  deallocate (b)
  allocate (b(lo:hi, -1:hi), stat=st)
  print *, st, size(b), lbound(b), ubound(b)
  deallocate (b)
  hi8 = 4294967301_8
  allocate (a(hi8), stat=st)
  print *, st, allocated(a)
  allocate (a(4294967301_8), stat=st)
  print *, st, allocated(a)
  lo8 = -4294967296_8
  allocate (b(lo8:6, 2), stat=st)
  print *, st, allocated(b)
  lo8 = -2147483648_8
  hi8 = -2147483647_8
  allocate (c(lo8:hi8), stat=st)
  print *, st, size(c), lbound(c), ubound(c)
  lo = -2000000000
  hi = 2000000000
  allocate (a(lo:hi))
  print *, 'not reached'
end program allocate_extent_overflow
