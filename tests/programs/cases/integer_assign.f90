! INTEGER variables of each kind assigned constants and each other, printed
! list-directed.
program integer_assign
  integer :: i, j, k
  integer(1) :: b
  integer(2) :: h
  integer(8) :: l
  i = 7
  j = -42
  k = i
  b = -128
  h = 32767
  l = 1234567890123_8
  print *, i
  print *, j, k
  print *, b, h
  print *, l
  i = 0
  j = 2147483647
  print *, i, j, 3
end program integer_assign
