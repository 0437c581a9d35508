! STAT= of ALLOCATE and DEALLOCATE: 0 on success, the run time's error
! number when the statement fails, also into an INTEGER(2) variable.
program allocate_stat
  implicit none
  real, allocatable :: x(:)
  integer :: st
  integer(2) :: st2
  allocate (x(4), stat=st)
  print *, st
  allocate (x(4), stat=st)
  print *, st
  deallocate (x, stat=st)
  print *, st
  deallocate (x, stat=st)
  print *, st
  allocate (x(2), stat=st2)
  print *, st2
  allocate (x(2), stat=st2)
  print *, st2
  deallocate (x, stat=st2)
  print *, st2
  deallocate (x, stat=st2)
  print *, st2
end program allocate_stat
