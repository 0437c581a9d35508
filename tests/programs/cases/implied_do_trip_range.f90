! Trip counts of implied DOs in array constructors and of FORALL whose
! bounds are run-time values near the INTEGER(4) limits: end - start + step
! passes the range, yet the count is exact.
program implied_do_trip_range
  implicit none
  integer :: i, hi, lo
  integer :: v(2148)
  hi = huge(i)
  lo = -hi - 1
  print *, 'size', size((/(i, i=1, hi, 1000000)/))
  print *, 'down', size((/(i, i=hi, 1, -1000000)/))
  print *, 'empty', size((/(i, i=hi, 1, 1000000)/))
  print *, 'count', count((/(.true., i=lo, hi, 1000000000)/))
  print *, 'sum', sum((/(1, i=-hi, hi, 1000000000)/))
  v = 0
  v = (/(i, i=1, hi, 1000000)/)
  print *, 'values', v(1), v(2), v(2148)
  v = 0
  forall (i = 1:hi:1000000) v((i - 1) / 1000000 + 1) = 1
  print *, 'forall', sum(v)
  print *, 'near', size((/(i, i=hi-2, hi)/)), size((/(i, i=lo+2, lo, -1)/))
end program implied_do_trip_range
