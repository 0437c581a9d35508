! Argument checks (-Ha) of calls with fewer actuals than dummies: 313;
! the run goes on when the procedure never reads the missing dummy, and
! ends at the message when it reads it (here in a bound), before it reads
! through the address the caller did not pass.
subroutine unread(k, m)
  integer :: k, m
  k = k + 1
end subroutine unread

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
  call bounded(a)
  print *, 'not reached'
end program checks_missing_arguments
