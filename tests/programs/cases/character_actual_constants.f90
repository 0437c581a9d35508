! CHARACTER actuals of zero length (constant and run-time bounds), a named
! constant, its concatenation and a named constant in parentheses.
subroutine show(x)
  character(*) :: x
  character(12) :: buf
  buf = x
  print '(a,i0,a,a,a)', 'len=', len(x), ' [', buf, ']'
end subroutine
program main
  character(*), parameter :: g = 'hi there'
  character(4) :: s
  integer :: k
  s = 'abcd'
  k = 0
  call show(g)
  call show('')
  call show(s(k+1:k))
  call show(s(3:2))
  call show(g // s(2:3))
  call show((g))
end program
