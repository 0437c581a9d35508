! CHARACTER actual arguments: concatenations, substrings without an upper
! bound, of run-time bounds and of zero length, variables in parentheses.
subroutine show(x)
  character(*) :: x
  character(20) :: buf
  buf = x
  print '(a,i0,a,a,a)', 'len=', len(x), ' [', buf, ']'
end subroutine

subroutine tail(s, k)
  character(*) :: s
  integer :: k
  call show(s(k:))
  call show(s(k:k+1))
  call show(s // '#')
  call show((s))
end subroutine

program main
  character(10) :: line, s
  integer :: k
  line = 'abcdefghij'
  s = 'hello'
  call show(line(5:7) // '!')
  call show(s(3:))
  call show(s(1:0))
  call show((s))
  k = 4
  call show(line(k:k+2))
  call show(line(k:))
  call show(line(:k))
  call tail(line, 7)
  call show(s(1:2) // line(k:k+1) // 'z')
end program
