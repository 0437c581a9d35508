! CHARACTER(*) dummies take their lengths from the hidden length
! arguments; CHARACTER(LEN=K) dummies have the length K at entry, 0 when
! K is negative.
subroutine show(a, c)
  character*(*) a, c
  character(12) t, u
  t = a
  u = c
  print *, '[', t, '][', u, ']'
end subroutine

subroutine pad(c, k)
  integer k
  character(len=k) c
  character(8) t
  t = 'zzzzzzzz'
  t = c
  print *, '<', t, '>'
end subroutine

subroutine longer(c, k)
  integer k
  character(len=k+2) c
  character(8) t
  t = c
  print *, '{', t, '}'
end subroutine

! Hidden lengths are numbered among the CHARACTER dummies only.
subroutine pick(a, n, c)
  character*(*) a, c
  integer n
  character(6) t
  if (n > 0) then
    t = a
  else
    t = c
  end if
  print *, t
end subroutine

program character_dummies
  call show('abc', 'hello world!!')
  call show('x', 'yz')
  call pad('abcdef', 3)
  call pad('abcdef', 0)
  call pad('abcdef', -2)
  call longer('abcdefgh', 4)
  call longer('abcdefgh', -2)
  call pick('first', 1, 'second')
  call pick('first', 0, 'second')
end program
