program io_character_lengths
  character(6) :: w(3), s
  character(4) :: t(4)
  integer i, j
  w(1) = 'alpha'; w(2) = 'beta'; w(3) = 'gamma'
  t(1) = 'ab'; t(2) = 'cd'; t(3) = 'ef'; t(4) = 'gh'
  s = 'abcdef'
  ! substrings of run-time bounds
  i = 2; j = 4
  print *, s(i:j), '|', s(j:), '|', s(:i), '|'
  print *, 'x', s(j:i), 'y', s(3:2), 'z'
  write (6, '(A,A)') s(i:j), s(j+1:)
  ! CHARACTER array sections, of elements and of substrings
  print *, w(2:3)
  print *, w(3:1:-2)
  print *, w(:)(2:3), t(2:4:2)(1:1)
  write (6, '(3A)') w
  ! assumed-length dummies
  call put('hello', 3)
  call put(s, 6)
  call put_all(t, 4)
  ! input into substrings of run-time bounds
  read (5, '(A)') s(i:j)
  print *, s
  read (5, '(2A)') t(1:2)(2:3)
  print *, t
end program

subroutine put(c, n)
  character(*) c
  integer n
  print *, c, len(c)
  print *, c(2:n)
  write (6, '(A,"|")') c
end subroutine

subroutine put_all(c, n)
  integer n
  character(*) c(n)
  print *, c
  print *, c(n:1:-1)
  print *, c(2)(1:1), c(2:3)(2:2)
end subroutine
