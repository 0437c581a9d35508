! MAX, MIN and SIGN of INTEGER(1) and INTEGER(2) with constant operands.
program narrow_max_min_constants
  integer(1) :: b
  integer(2) :: h
  b = 17; h = -300
  print *, min(b, 2_1), max(b, 20_1), min(2_1, b), max(h, 7_2), min(-5_2, h), sign(b, -1_1)
end program narrow_max_min_constants
