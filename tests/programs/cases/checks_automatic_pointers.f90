! Pointer tracking (-Hx) of pointers in automatic storage (-Kauto): in a
! procedure called twice, DEALLOCATE through one local pointer
! disassociates the other, so reading through it gives 1572 instead of
! reading freed storage (serious: the run ends there). The first call's
! pointers are forgotten when it returns.
program checks_automatic_pointers
  implicit none
  call tracked(.false.)
  call tracked(.true.)
  print *, 'not reached'
end program checks_automatic_pointers

subroutine tracked(release)
  implicit none
  logical :: release
  integer, pointer :: p(:), q(:)
  allocate(p(4))
  p = 9
  q => p
  print *, q(2)
  if (release) then
    deallocate(p)
    print *, q(2)
  else
    deallocate(q)
  end if
end subroutine tracked
