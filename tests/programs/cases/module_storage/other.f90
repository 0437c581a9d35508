! An external subroutine that reallocates the module's array and moves
! its pointer.
subroutine other
  use store
  write (*, '(F6.2)') cursor
  call grow(5)
  items(5) = items(5) + 1
  cursor => slots(4)
  write (*, '(F6.2)') cursor
end subroutine
