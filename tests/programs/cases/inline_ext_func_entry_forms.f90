! External functions with ENTRY points expanded inline under -x-: LOGICAL
! results, RESULT clauses of DOUBLE PRECISION (the function's result set
! on an ENTRY's path), and references in IF conditions.
logical function even(k)
  integer :: k
  logical :: odd
  even = mod(k, 2) == 0
  return
entry odd(k)
  odd = mod(k, 2) /= 0
end function even

function dsq(x) result(r)
  double precision :: x, r, s
  r = x * x
  return
entry dcube(x) result(s)
  s = x * x * x
  if (x > 2d0) r = -s
end function dsq

program inline_ext_func_entry_forms
  implicit none
  logical, external :: even, odd
  double precision, external :: dsq, dcube
  integer :: i, n
  double precision :: t
  n = 0
  t = 0d0
  do i = 1, 5
    if (even(i)) n = n + 1
    if (odd(i) .and. .not. even(i)) n = n + 10
    t = t + dsq(dble(i)) + dcube(dble(i))
    if (dcube(dble(i)) > 0d0) t = t + 1d0
  end do
  print '(i6, f14.3)', n, t
end program inline_ext_func_entry_forms
