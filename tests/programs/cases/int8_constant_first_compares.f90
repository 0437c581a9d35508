! INTEGER(8) relations whose first operand is a constant, as values
! (MERGE masks) and in IF statements, against values on both sides.
program int8_constant_first_compares
  implicit none
  integer(8) :: v(5), r(6)
  integer :: i
  v = (/ -5000000000_8, -34_8, 34_8, 35_8, 4294967330_8 /)
  do i = 1, 5
    r(1) = merge(1_8, 0_8, 34_8 > v(i))
    r(2) = merge(1_8, 0_8, 34_8 >= v(i))
    r(3) = merge(1_8, 0_8, 34_8 < v(i))
    r(4) = merge(1_8, 0_8, 34_8 <= v(i))
    r(5) = merge(1_8, 0_8, -4294967296_8 == v(i) - 4294967330_8 - 4294967296_8 + 4294967330_8)
    r(6) = merge(v(i), 34_8, 34_8 /= v(i))
    if (34_8 > v(i)) r(1) = r(1) + 10
    print '(6(1x, i0))', r
  end do
end program int8_constant_first_compares
