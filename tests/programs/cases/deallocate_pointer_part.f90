! DEALLOCATE through a pointer to part of an allocated array (a strided
! section, a column, an element) that starts where the array starts: STAT=
! gets 1005 and the array stays; a pointer to the whole array, through a
! section or a copy, releases it. Without STAT= the program ends.
program deallocate_pointer_part
  implicit none
  integer, pointer :: p(:), q(:), r(:,:), s
  integer :: st
  allocate (p(10))
  p = 7
  q => p(1:10:2)
  deallocate (q, stat=st)
  print *, 'strided', st, associated(q), sum(p)
  s => p(1)
  deallocate (s, stat=st)
  print *, 'element', st, associated(s)
  q => p(1:10:1)
  deallocate (q, stat=st)
  print *, 'whole section', st, associated(q)
  allocate (r(3,3))
  r = 1
  q => r(:, 1)
  deallocate (q, stat=st)
  print *, 'column', st, sum(r)
  allocate (p(1))
  s => p(1)
  deallocate (s, stat=st)
  print *, 'one element', st
  q => r(1:3, 1)
  deallocate (q)
  print *, 'not reached'
end program deallocate_pointer_part
