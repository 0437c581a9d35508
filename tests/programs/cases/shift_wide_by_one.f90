! INTEGER(8) values shifted right by one and two bits (the carry from the
! high half into the low one), and BTEST at the bits those shifts reach.
program shift_wide_by_one
  implicit none
  integer(8) :: w, k
  w = 5_8 + 2_8**32 + 2_8**33
  k = ishft(w, -1)
  print '(i14)', k
  k = ishft(w, -2)
  print '(i14)', k
  k = ishft(-w, -1)
  print '(i22)', k
  print '(4l2)', btest(w, 1), btest(w, 2), btest(w, 32), btest(w, 33)
end program
