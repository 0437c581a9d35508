! Argument checks (-Ha) of calls with fewer actuals than dummies: 313;
! the run goes on when the procedure's prologue does not read the missing
! dummy (never read, or read on a path the call does not take), and ends
! at the message when it does (here in a bound), before it reads through
! the address the caller did not pass.
subroutine unread(k, m)
  integer :: k, m
  k = k + 1
end subroutine unread

subroutine modal(mode, x)
  integer :: mode
  real :: x
  if (mode == 1) x = 0.0
  print *, 'mode', mode
end subroutine modal

subroutine bounded(x, n)
  integer :: n
  real :: x(n)
  print *, 'not reached', n
  x(1) = 5.0
end subroutine bounded

program checks_missing_arguments
  integer :: i
  real :: a(4)
  i = 3
  a = 1.0
  call unread(i)
  print *, i
  call modal(0)
  call bounded(a)
  print *, 'not reached'
end program checks_missing_arguments
