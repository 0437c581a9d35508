! CHARACTER substrings, assignment with truncation, comparisons, CHARACTER(*)
! dummies and the character intrinsics printed list-directed.
program character_substring_intrinsics
  character(len=10) :: s, t
  character(len=3) :: u
  integer :: i
  s = 'Fortran'
  print *, s(2:4), '|', s(:3), '|', s(5:), '|'
  s(1:1) = 'f'
  print *, s
  t = s
  t(3:5) = 'XYZW'
  print *, t
  print *, index('hello world', 'o'), index('hello world', 'o', .true.)
  print *, scan('hello', 'lo'), scan('hello', 'lo', .true.), verify('hello', 'hel'), verify('aaa', 'a')
  print *, len_trim('abc   '), len('abc   '), '[', trim('ab  '), ']'
  print *, '[', adjustl('  ab'), ']', '[', adjustr('ab  '), ']'
  print *, repeat('ab', 3), '|', repeat('x', 0), '|'
  print *, 'abc' < 'abd', 'abc' == 'abc   ', 'b' > 'abc', lge('a', 'b'), llt('a', 'b')
  u = 'abcdef'
  print *, u
  call show('dummy text')
  call show(s(2:5))
  print *, ichar('A'), char(66), achar(67), iachar('a')
  i = 3
  print *, s(i:i+2), len(s(i:i+2))
contains
  subroutine show(c)
    character(*), intent(in) :: c
    print *, len(c), '[', c, ']', c(2:3)
  end subroutine
end program character_substring_intrinsics
