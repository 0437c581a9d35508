! The main program and an external subroutine share the module's
! ALLOCATABLE and POINTER variables.
program main
  use store
  integer, allocatable :: mine(:)
  real, pointer :: q
  real, target :: z
  slots = (/ 1.5, 2.5, 3.5, 4.5 /)
  call grow(3)
  write (*, '(3I4, L2, I3)') items, allocated(items), size(items)
  call point_at(2)
  write (*, '(F6.2, L2)') cursor, associated(cursor)
  cursor = 9.0
  write (*, '(4F6.2)') slots
  call other
  write (*, '(5I4, I3)') items, filled
  call refill(mine, 2)
  write (*, '(2I4)') mine
  z = 6.25
  call aim(q, z)
  write (*, '(F6.2)') q
  deallocate(items)
  write (*, '(L2)') allocated(items)
end program
