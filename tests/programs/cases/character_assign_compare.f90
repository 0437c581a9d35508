! CHARACTER substring assignment with overlap, zero-length substrings,
! concatenation of run-time lengths, comparisons of unequal lengths,
! CHARACTER(*) dummies as values and internal files, SELECT CASE ranges.
program character_assign_compare
  character(len=10) :: s, t
  character(len=5) :: arr(3)
  integer :: i, j, n
  s = 'abcdefghij'
  s(3:7) = s(1:5)
  print *, s
  s = 'abcdefghij'
  s(1:5) = s(3:7)
  print *, s
  s = 'abcdefghij'
  i = 5; j = 4
  print *, '[', s(i:j), ']', len(s(i:j))
  t = s(i:j)
  print *, '[', t, ']'
  t = s(2:3) // s(8:)
  print *, '[', t, ']'
  n = 3
  t = s(1:n) // s(n+1:n+1) // repeat('-', n)
  print *, '[', t, ']'
  arr(1) = 'one'; arr(2) = 'two'; arr(3) = 'three'
  do i = 1, 3
    print *, arr(i)(1:2), len_trim(arr(i)), arr(i) < 'tx'
  end do
  print *, 'abc' // 'de' == 'abcde', ('ab' // 'c') > 'abb'
  print *, index(s, 'def'), index(s, 'xyz'), index(s(4:), 'ef')
  print *, scan(s, 'jih'), verify(s, 'abc'), verify('   ', ' ')
  t = '  padded'
  print *, '[', adjustl(t), ']', len_trim(adjustl(t))
  print *, '[', trim(adjustl(t)) // '!', ']'
  call cmp('abc', 'abc  ')
  call cmp('abd', 'abc')
  call rd('  17 2.5')
  print *, '[', asl(3), ']'
  print *, lgt('b', 'a'), lle('a', 'a'), llt('Z', 'a')
  select case (s(1:1))
  case ('a':'c')
    print *, 'range'
  case default
    print *, 'default'
  end select
contains
  subroutine cmp(a, b)
    character(*) :: a, b
    print *, a == b, a < b, a > b, len(a), len(b)
  end subroutine
  subroutine rd(c)
    character(*) :: c
    integer :: k
    real :: x
    read (c, *) k, x
    print *, k, x
  end subroutine
  function asl(n) result(r)
    integer :: n
    character(len=8) :: r
    r = repeat('ab', n)
  end function
end program character_assign_compare
