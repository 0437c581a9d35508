! INTEGER(8) sums and differences whose low halves carry into the high
! halves: a shifted operand added (not an address computation), constant
! low halves, and products of such values.
program int8_pair_carries
  implicit none
  integer(8) :: a(6), r
  integer(2) :: h(2)
  integer :: i
  a = (/ 5_8, -7_8, 4294967295_8, -4294967296_8, 123456789012_8, -1_8 /)
  h = (/ 3_2, -2_2 /)
  do i = 1, 5
    r = a(i) + ishft(a(i + 1), 3)
    print '(i0)', r
    r = a(i) - ishft(a(i + 1), 2) + 34_8
    print '(i0)', r
  end do
  r = (mod(ibset(ior(-30_8, a(1)), 55), min(min(-14_8, a(1)), ibset(29_8, 31))) * &
       max(iand(-10_8, 43_8) - ibits(50_8, 54, 3), ishft(ishft(int(h(1), 8), 34), -46)))
  print '(i0)', r
  r = (iand(-10_8, 43_8) - 4294967296_8) * a(2)
  print '(i0)', r
end program int8_pair_carries
