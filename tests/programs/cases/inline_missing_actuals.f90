! A call with fewer actual arguments than the external subroutine has dummy
! arguments (the missing one never used) is not expanded inline and runs.
subroutine twoargs(a, b)
  implicit none
  integer :: a, b
  if (a < 0) b = 0
  print '(a, i3)', 'a=', a
end subroutine twoargs

program inline_missing_actuals
  implicit none
  external twoargs
  call twoargs(1)
  print '(a)', 'done'
end program inline_missing_actuals
