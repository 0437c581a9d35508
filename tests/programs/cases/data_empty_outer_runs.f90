! DATA implied DOs whose outer loop runs about 2**31 times around inner
! loops without trips for long runs of the outer DO variable.
program data_empty_outer_runs
  implicit none
  integer :: a(3), m(3, 3), n(2, 0:1), q(2, 2), r(3), b(2)
  integer :: i, j, k
  data ((a(i), i = j, 0), j = 1, 2147483647), a(2) / 7 /
  data a(1), a(3) / 1, 3 /
  ! Trips only for the last three values of j.
  data ((m(i - 2147483644, j - 2147483644), i = 2147483645, j), j = 1, 2147483647) / 11, 12, 22, 13, 23, 33 /
  data m(2, 1), m(3, 1), m(3, 2) / 3*0 /
  ! Trips only for the first two values of j.
  data ((n(i, j), i = 1, 2 - j), j = 0, 2147483647) / 10, 20, 11 /
  data n(2, 1) / 0 /
  ! A step of -1: trips only for the last two values.
  data ((q(i, -j - 2147483645), i = 1, -2147483645 - j), j = -1, -2147483647, -1) / 12, 11, 21 /
  data q(2, 1) / 0 /
  ! Two inner loops: one has trips at the start, the other at the end.
  data ((r(i), i = 1, 1 - j), (r(2), i = 2147483647, j), j = 0, 2147483647), r(3) / 1, 2, 3 /
  ! A loop of trips around the loop of none.
  data (((b(i), i = j, 0), k = 1, 2), j = 1, 2147483647), b / 5, 6 /
  print '(3i4)', a
  print '(3i4)', m
  print '(4i4)', n
  print '(4i4)', q
  print '(3i4)', r
  print '(2i4)', b
end program data_empty_outer_runs
