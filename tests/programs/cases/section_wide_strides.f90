! Section bounds and strides that are INTEGER(8) or INTEGER(2) expressions.
program section_wide_strides
  implicit none
  integer :: a(6), i
  integer(8) :: j
  integer(2) :: h
  character(len=3) :: c(4)
  a = (/ (10 * i, i = 1, 6) /)
  c = (/ 'one', 'two', 'thr', 'fou' /)
  j = 1
  h = 2
  print '(6i4)', a(6:1:-j)
  print '(6i4)', a(1:6:j + j)
  print '(6i4)', a(j + 1:6:2_8 * j)
  print '(6i4)', a(h + 1:h * 3:h - 1)
  print '(4i3)', len_trim(c(4:1:-j) // ' ')
  print '(4(a,1x))', c(4:1:-2 * j) // '.'
  print '(a)', c(2)(j:j + 1)
  a(6:1:-j - 1) = 0
  print '(6i4)', a
end program
