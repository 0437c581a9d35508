! A literal with a kind suffix whose digits are the kind's least value
! without a sign (128_1) fits no value of the kind: refused, where it was
! taken silently as that least value; a signed DATA value still takes it.
program integer_kind_literal_range
  implicit none
  integer(1) :: b, bd
  integer(2) :: h
  integer(4) :: i
  integer(8) :: l, ld
  data bd /-128_1/, ld /-9223372036854775808_8/
  b = 128_1
  h = 32768_2
  i = 2147483648_4
  l = 9223372036854775808_8
  b = -128_1
  print *, b, h, i, l, bd, ld
end program
