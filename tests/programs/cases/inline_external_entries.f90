! External subroutines with ENTRY points of the same dummy arguments,
! expanded inline where units compiled after them call them by their own
! name or by an ENTRY's (-x-): each copy is entered at the called ENTRY,
! binds that ENTRY's dummies to the actuals, and the SAVEd counter is the
! one storage every entry and every call (expanded or not) shares.
subroutine early(v, hits)
  integer :: v, hits
  ! Compiled before the definition: an ordinary call.
  call bump(v, 1000, hits)
end subroutine early

subroutine bump(k, d, hits)
  integer :: k, d, hits
  integer, save :: calls = 0
  calls = calls + 1
  hits = hits + calls
  if (d < 0) return
  k = k + d
  return
entry drop(k, d, hits)
  calls = calls + 1
  hits = hits + 10 * calls
  k = k - d
  return
entry scale(k, d, hits)
  calls = calls + 1
  k = k * d
end subroutine bump

subroutine user(a, n, hits)
  integer :: n, a(n), hits
  integer :: i
  do i = 1, n
    call bump(a(i), i, hits)
    call drop(a(i), 2 * i, hits)
  end do
  call scale(a(n), 3, hits)
end subroutine user

program inline_external_entries
  implicit none
  integer :: a(4), x, hits, i
  a = (/ 10, 20, 30, 40 /)
  hits = 0
  call user(a, 4, hits)
  print '(a, 4i6, i8)', 'a, hits:', a, hits
  x = 5
  call early(x, hits)
  call bump(x, -1, hits)
  do i = 1, 3
    call scale(x, 2, hits)
    call drop(x, i, hits)
  end do
  call bump(x, 7, hits)
  print '(a, 2i8)', 'x, hits:', x, hits
end program inline_external_entries
