! CHARACTER actuals of run-time length in function references of one
! statement: their temporaries live until the statement's end.
integer function f(x)
  character(*) :: x
  f = len(x) * 100 + ichar(x(len(x):len(x)))
end function
subroutine t(s, k)
  character(*) :: s
  integer :: k, f, n
  n = f(s // 'x') + f(s(k:)) + f((s))
  print '(i0)', n
  n = f(trim(s)) + f(adjustr(s)) + f(repeat(s, k))
  print '(i0)', n
end subroutine
program main
  call t('abc ', 2)
end program
