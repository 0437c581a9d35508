! INTEGER(4) values widened to INTEGER(8): the widening is no plain copy.
program conv_i4_i8
  implicit none
  integer(4) :: i, m
  integer(8) :: k, s
  i = 2000000000
  k = i
  s = k + i
  print *, s
  m = -1
  k = m
  print *, k, k + 1_8
  k = i
  k = k * 3_8
  print *, k
  m = -2147483647 - 1
  k = m
  s = -k
  print *, s
end program
