! CHARACTER relations of constants folded by the compiler agree with the same
! relations computed at run time, bytes above 127 and below the blank included.
program char_compare_fold_high_bytes
  implicit none
  logical, parameter :: p(6) = (/ 'ab' // achar(0) < 'ab', '' == '   ', achar(1) < '', &
       'a' // achar(255) > 'a', '' < achar(0), 'abc' >= 'abc' // achar(32) /)
  character(len=*), parameter :: e = ''
  character(len=4) :: v
  integer, parameter :: k(3) = (/ index('ab', ''), scan('', 'a'), verify('', 'a') /)
  integer, parameter :: q(3) = (/ len_trim(''), len(e // e), index(achar(0) // 'x', 'x') /)
  logical :: r(6)
  v = 'ab'
  r = (/ v(1:2) // achar(0) < v(1:2), v(3:2) == v(3:4), achar(1) < v(3:2), &
       v(1:1) // achar(255) > v(1:1), v(3:2) < achar(0), v(1:3) >= v(1:3) // achar(32) /)
  print '(6l2)', p
  print '(6l2)', r
  print '(6i3)', k, q
  print '(3i3)', index(v, v(3:2)), scan(v(3:2), 'a'), verify(v(3:2), 'a')
end program char_compare_fold_high_bytes
