! Pointer tracking (-Hux): DEALLOCATE through one pointer disassociates
! every other pointer into the released storage, so reading through it
! gives 1572 instead of reading freed storage.
program checks_released_target
  implicit none
  integer, pointer :: p(:), q(:), r
  integer, target :: k
  allocate(p(4))
  p = 7
  q => p
  k = 5
  r => k
  print *, q(2) + r
  deallocate(p)
  print *, r
  print *, q(2)
  print *, 'not reached'
end program checks_released_target
