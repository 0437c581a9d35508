! -x with an ENTRY's name: only the calls of that ENTRY of an external
! subroutine compiled before the caller are expanded inline; the calls of
! the subroutine's own name and of its other ENTRY stay calls, and all of
! them count in the one SAVEd counter.
subroutine tally(k, d)
  integer :: k, d
  integer, save :: n = 0
  n = n + 1
  k = k + d * n
  return
entry untally(k, d)
  n = n + 1
  k = k - d
  return
entry retally(k, d)
  n = n * 2
  k = k + n + d
end subroutine tally

program inline_external_entry_named
  implicit none
  integer :: k, i
  k = 0
  do i = 1, 4
    call tally(k, i)
    call untally(k, 3)
    call retally(k, 1)
  end do
  print '(a, i10)', 'k:', k
end program inline_external_entry_named
