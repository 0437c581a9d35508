! DATA implied DOs around inner loops of no trips: the outer iterations
! add nothing and are not walked (2**31 - 1 of them, then about 2**63).
! Inner bounds that use the outer variable are walked: a million values of
! it in linear time.
program data_empty_inner_loops
  integer :: a(3), b(6), c(4), d(2), e(2), i, j, k
  data ((a(i), i = 1, 0), j = 1, 2147483647), a(2) / 7 /
  data a(1), a(3) / 1, 3 /
  data (((b(i), i = 1, 0), k = 1, 2147483647), j = -2147483647, 2147483647), b(6) / 60 /
  data ((b(j*(j-1)/2 + i - 1), i = 1, j - 1), j = 1, 3) / 10, 20, 30 /
  data b(2), b(5) / 2, 5 /
  data ((c(i), i = 5, 4), c(j), j = 1, 4) / 1, 2, 3, 4 /
  data (((d(i), i = k, k), k = j, j), (d(i), i = 2, 1), j = 1, 2) / 8, 9 /
  data ((e(i), i = j, 0), j = 1, 1000000), e(2), e(1) / 5, 4 /
  print *, a
  print *, b
  print *, c
  print *, d
  print *, e
end program data_empty_inner_loops
