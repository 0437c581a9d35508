! Comparisons of CHARACTER elements of length 1 in optimized loops need
! two byte registers while the loop keeps other values in registers.
program character_byte_compares
  implicit none
  character(len=5) :: w(6) = (/ 'apple', 'kiwi ', 'grape', 'zest ', 'fig  ', 'melon' /)
  character(len=1) :: c(6)
  logical :: l(6)
  integer :: n(6), i
  l = w(:)(1:1) < 'h'
  write (*, '(6l2, i3)') l, count(w(:)(1:1) < 'h')
  n = 0
  where (w(:)(2:2) >= 'i' .and. w(:)(1:1) /= 'z') n = (/ (i, i = 1, 6) /)
  write (*, '(6i3)') n
  c = w(:)(5:5)
  l = c == ' ' .or. c > w(:)(1:1)
  write (*, '(6l2)') l
  write (*, '(i3)') count(w(:)(1:1) < w(6:1:-1)(2:2))
end program character_byte_compares
