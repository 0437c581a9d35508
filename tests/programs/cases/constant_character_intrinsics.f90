! Character intrinsics of constant arguments, which the compiler folds, give
! the values of their run-time forms.
program constant_character_intrinsics
  character(len=6) :: s, t
  character(len=1) :: c
  integer :: n
  integer(2) :: k2
  n = len_trim('ab  ')
  k2 = len_trim('abc   ')
  s = adjustl('  ab  ')
  t = adjustr('ab    ')
  c = char(66)
  print '(i3,i3,1x,a,"|",a,"|",a)', n, k2, s, t, c
  print '(3i5)', ichar('A'), iachar('z'), ichar(achar(70))
  print '(a,a)', achar(72), adjustl('   x') // '|'
  print '(i3)', len(adjustl(' ab ')), len_trim(adjustr('q  '))
end program
