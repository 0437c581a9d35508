! 9223372036854775808 without a sign fits no INTEGER kind: in an
! expression it is refused (it was taken silently as the least INTEGER(8));
! the least INTEGER(8) itself is written as an expression or a signed value.
program integer_literal_range
  implicit none
  integer :: i, b(5)
  integer(8) :: k
  data k /-9223372036854775808/
  b = 1
  i = 3
  print *, b(i - 9223372036854775808)
  print *, k, -9223372036854775807_8 - 1
end program
