! ISHFTC and IBITS whose only array argument is the third (SIZE, LEN):
! the reference is elemental over it.
program ishftc_ibits_array_size_only
  implicit none
  integer :: sz(4), n
  integer(8) :: w8(2)
  integer(2) :: h2(2)
  sz = (/ 1, 4, 8, 31 /)
  n = 305419896
  w8 = (/ 8_8, 40_8 /)
  h2 = (/ 4_2, 16_2 /)
  print '(4(1X,Z8.8))', ishftc(n, -1, sz)
  print '(4(1X,Z8.8))', ishftc(305419896, 1, (/ 1, 4, 8, 31 /))
  print '(4(1X,Z8.8))', ibits(n, 1, sz)
  print '(4(1X,Z8.8))', ibits(-1, 0, sz)
  print '(4I4)', ishftc(sz(2), -1, sz(2:4))
  print '(2(1X,Z16.16))', ishftc(81985529216486895_8, -4_8, w8)
  print '(2(1X,Z16.16))', ibits(-81985529216486895_8, 3_8, w8)
  print '(2(1X,Z4.4))', ishftc(4660_2, 1_2, h2)
  print '(4I4)', sum(ibits(n, 0, sz)) - sum(ibits(n, 0, sz(4:1:-1)))
end program
