! Association checks (-Hx) of whole POINTER actuals: one passed to a
! dummy that is not a POINTER passes its target, so a disassociated one is
! reported at the call (1572) instead of passing a null address; one
! passed to a POINTER dummy or an absent OPTIONAL POINTER passed on is
! not checked.
program checks_pointer_whole_actuals
  implicit none
  integer, pointer :: p, v(:)
  integer, target :: t, tv(4)
  t = 3
  tv = (/ 1, 2, 3, 4 /)
  p => t
  v => tv(4:1:-1)
  call scalar_sum(p, v)
  call pass_on()
  nullify(p)
  call is_null(p)
  nullify(v)
  call scalar_sum(t, v)
  print *, 'not reached'
contains
  subroutine is_null(q)
    integer, pointer :: q
    print *, associated(q)
  end subroutine is_null
  subroutine pass_on(q)
    integer, pointer, optional :: q
    call is_present(q)
  end subroutine pass_on
  subroutine is_present(q)
    integer, pointer, optional :: q
    print *, present(q)
  end subroutine is_present
end program checks_pointer_whole_actuals

subroutine scalar_sum(k, w)
  implicit none
  integer :: k, w(4)
  print *, k + w(1)
end subroutine scalar_sum
