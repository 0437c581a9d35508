! MAX, MIN and SIGN of INTEGER(8) call run-time entries that take their
! operands by reference.
program integer8_max_sign
  implicit none
  integer(8) :: a, b
  a = -9876543210_8
  b = 12345_8
  print *, max(a, b), min(a, b), max(a, 3_8), min(b, 4294967296_8)
  print *, sign(a, b), sign(b, a), sign(7_8, -1_8)
end program integer8_max_sign
