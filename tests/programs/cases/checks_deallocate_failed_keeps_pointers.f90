! -Hx: a DEALLOCATE that fails with STAT= releases nothing, so the pointers
! into the array stay associated; one that succeeds disassociates them.
program checks_dealloc_failed
  implicit none
  integer, pointer :: p(:), q(:), r
  integer :: st
  allocate (p(10))
  p = 7
  r => p(2)
  q => p(1:10:2)
  deallocate (q, stat=st)
  print *, st, associated(p), associated(r), sum(p)
  q => p
  deallocate (q, stat=st)
  print *, st, associated(q), associated(r)
end program
