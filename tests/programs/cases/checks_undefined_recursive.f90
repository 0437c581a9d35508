! Undefined-value checks (-Hu) in a RECURSIVE procedure: its locals lie in
! each call's frame, so every entry fills them (in an EQUIVALENCE too) and
! a local the inner call leaves unset is reported there; the outer call's
! own value, set before the inner call, stays defined.
recursive subroutine walk(n)
  implicit none
  integer, intent(in) :: n
  integer :: t, i, j(2)
  equivalence (i, j(2))
  if (n > 0) then
    t = n
    j = n
    call walk(n - 1)
    print *, n, t, i
  else
    if (t > 0) print *, 'set'
    if (i > 0) print *, 'set'
  end if
end subroutine walk

program checks_undefined_recursive
  implicit none
  call walk(2)
end program checks_undefined_recursive
