! BTEST of INTEGER(8) values at constant positions in both halves, and of
! the narrower kinds.
program btest_wide_values
  implicit none
  integer(8) :: w
  integer(4) :: v
  integer(2) :: h
  integer(1) :: b
  logical :: l
  w = 9_8 + 2_8**41 + 2_8**32
  v = 9
  h = 9
  b = 9
  l = btest(w, 3)
  print '(l2)', l
  print '(6l2)', btest(w, 0), btest(w, 3), btest(w, 4), btest(w, 31), btest(w, 32), btest(w, 41)
  print '(3l2)', btest(w, 40), btest(w, 63), btest(-w, 63)
  print '(4l2)', btest(v, 3), btest(v, 4), btest(h, 3), btest(b, 3)
end program
