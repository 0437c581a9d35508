! MAX and MIN with a zero operand on INTEGER(1), INTEGER(2) and INTEGER(8),
! scalars and arrays, constants and variables.
program max_zero_small_kinds
  implicit none
  integer(1) :: b1(4), s1
  integer(2) :: b2(4), s2
  integer(8) :: b8(4)
  b1 = (/ 100_1, -100_1, 0_1, 7_1 /)
  b2 = (/ 30000_2, -30000_2, 0_2, -7_2 /)
  b8 = (/ 9000000000_8, -9000000000_8, 0_8, -7_8 /)
  s1 = -5
  s2 = 12
  print '(10i5)', max(b1, 0_1), min(b1, 0_1), max(0_1, s1), min(s1, 0_1)
  print '(10i7)', max(b2, 0_2), min(0_2, b2), max(s2, 0_2), min(s2, 0_2)
  print '(4i12)', max(b8, 0_8), min(b8, 0_8)
  print '(4i4)', max(-3_1, 0_1), max(5_2, 0_2), kind(max(s1, 0_1)), kind(max(s2, 0_2))
end program
