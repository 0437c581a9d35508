! Pointer tracking (-Hux) of pointers in a COMMON block: DEALLOCATE in one
! unit disassociates the pointers into the released storage in every
! unit, those of the block among them, while a pointer of the block to
! other storage keeps its target; reading through a released one gives
! 1572, which is serious and ends the run.
program checks_common_pointers
  implicit none
  integer, pointer :: p(:), q(:), r
  integer, target :: k
  common /ptrs/ q, r
  allocate(p(4))
  p = 7
  q => p
  k = 5
  r => k
  print *, q(2) + r
  call release_q
  print *, associated(p), associated(q), r
  allocate(p(2))
  p = 3
  q => p
  deallocate(p)
  call look
  print *, q(1)
  print *, 'not reached'
end program checks_common_pointers

subroutine release_q
  implicit none
  integer, pointer :: q(:), r
  common /ptrs/ q, r
  deallocate(q)
end subroutine release_q

subroutine look
  implicit none
  integer, pointer :: q(:), r
  common /ptrs/ q, r
  print *, associated(q), r
end subroutine look
