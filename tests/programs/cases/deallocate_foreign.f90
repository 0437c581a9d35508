! DEALLOCATE of a pointer whose target no ALLOCATE made ends the program
! with a message naming the pointer.
program deallocate_foreign
  implicit none
  integer, target :: x
  integer, pointer :: p
  x = 1
  p => x
  print *, 'associated', associated(p)
  deallocate (p)
  print *, 'not reached'
end program deallocate_foreign
