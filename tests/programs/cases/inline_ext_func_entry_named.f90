! -x with an ENTRY's name of an external function compiled before the
! caller: only that ENTRY's references are expanded inline; those of the
! function's own name and of its other ENTRY stay calls. All of them read
! and write the one result storage and the one SAVEd counter.
integer function level(k)
  integer :: k, raise, lower
  integer, save :: n = 0
  n = n + 1
  level = k + n
  return
entry raise(k)
  n = n + 1
  raise = k * n
  if (k > 20) return
  level = raise + 1
  return
entry lower(k)
  n = n + 1
  lower = k - n
end function level

program inline_ext_func_entry_named
  implicit none
  integer, external :: level, raise, lower
  integer :: i, s
  s = 0
  do i = 1, 5
    s = s + raise(s) - lower(i) + level(i)
  end do
  print '(a, i10)', 's:', s
end program inline_ext_func_entry_named
