! Bit intrinsics of values known only at run time, of several kinds.
program bit_intrinsics
  implicit none
  integer :: i, j, k, n
  integer(1) :: b
  integer(2) :: h
  integer(8) :: w
  i = 5; j = 3; k = -1; n = 2
  b = -1; h = 1; w = 1
  print *, ishft(i, j), ishft(k, -j)
  print *, ishftc(i, n, 4), ishftc(12, i - 4, 3)
  print *, ibits(i, 0, n), ibits(k, 4, 4)
  print *, ibset(i, j), ibclr(i, n), btest(i, n), btest(i, j)
  print *, iand(i, j), ior(i, j), ieor(i, j), not(i)
  w = ishft(w, 40 + j - 3)
  print *, w, ibits(w - 1, 36, 8), btest(w, j + 37), ishftc(w, -n, 42)
  print *, ishft(b, -7 + j - 3), ibits(b, 6, n), ishft(h, 15 + j - 3), ibset(h, n)
end program bit_intrinsics
