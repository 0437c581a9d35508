! Calls that stay calls under -x- (-Ei says why): an external subroutine
! whose ENTRY points have other dummy lists (8104 at the calls of its own
! name, 2485 at the ENTRY's), an ENTRY with an alternate return (2485), an
! alternate-return actual (2454); a function with an ENTRY point of its
! result's type is expanded by either name. The results are those of the
! calls.
subroutine pair(k, j)
  integer :: k, j
  integer, save :: seen = 0
  seen = seen + 1
  k = k + j * seen
  return
entry single(k)
  seen = seen + 1
  k = k - seen
end subroutine pair

subroutine check(k, *)
  integer :: k
  k = k + 1
  if (k > 3) return 1
  return
entry recheck(k, *)
  k = k * 2
  if (k > 10) return 1
end subroutine check

function twice(x)
  integer :: twice, thrice, x
  twice = 2 * x
  return
entry thrice(x)
  thrice = 3 * x
end function twice

program inline_external_entry_refusals
  implicit none
  integer :: k, i, n
  integer, external :: twice, thrice
  k = 1
  do i = 1, 3
    call pair(k, i)
    call single(k)
  end do
  print '(a, i6)', 'k:', k
  n = 0
  do i = 1, 4
    k = i
    call check(k, *10)
    n = n + 1
    call recheck(k, *10)
    n = n + 10
10  continue
  end do
  print '(a, 2i6)', 'k, n:', k, n
  print '(a, 2i6)', 'twice, thrice:', twice(7), thrice(7)
end program inline_external_entry_refusals
