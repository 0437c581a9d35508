! QSORT reads its comparison function's result in 16 bits: one-byte
! INTEGER and LOGICAL functions must come back extended, the way an
! INTEGER(4) function with the same values does.
program qsort_one_byte_compare
  implicit none
  integer(1) :: b(6)
  integer(4) :: w(6), u(6)
  integer(1), external :: cmp1
  integer(4), external :: cmp4
  logical(1), external :: later1
  logical(4), external :: later4
  b = (/ 4_1, -100_1, 77_1, 0_1, -1_1, 3_1 /)
  call qsort(b, 6, 1, cmp1)
  print '(6i5)', b
  w = (/ 9, 2, 7, 4, 8, 1 /)
  u = w
  call qsort(w, 6, 4, later1)
  call qsort(u, 6, 4, later4)
  print '(6i5)', w
  print '(6i5)', u
  b = (/ 127_1, -127_1, 5_1, -5_1, 0_1, 1_1 /)
  call qsort(b, 6, 1, cmp1)
  print '(6i5)', b
  w = (/ 3, 1, 2, 6, 5, 4 /)
  call qsort(w, 6, 4, cmp4)
  print '(6i5)', w
end program qsort_one_byte_compare

integer(1) function cmp1(x, y)
  implicit none
  integer(1) :: x, y
  if (x < y) then
    cmp1 = -1
  else if (x > y) then
    cmp1 = 1
  else
    cmp1 = 0
  end if
end function cmp1

integer(4) function cmp4(x, y)
  implicit none
  integer(4) :: x, y
  cmp4 = x - y
end function cmp4

logical(1) function later1(x, y)
  implicit none
  integer(4) :: x, y
  later1 = x > y
end function later1

logical(4) function later4(x, y)
  implicit none
  integer(4) :: x, y
  later4 = x > y
end function later4
