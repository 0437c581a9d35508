! Substrings of named constants out of range in executable statements: a
! scalar and an element of an array. Ranges inside them, of
! no characters, or not constant are not refused.
program constant_substring_statements
  implicit none
  character(len=*), parameter :: s = 'abc'
  character(len=3), parameter :: tbl(2) = (/ 'one', 'two' /)
  character(len=5) :: v
  integer :: i
  i = 2
  print *, s(2:5)
  print *, s(0:1)
  print *, tbl(2)(3:4)
  print *, s(1:3), s(2:), s(:1), s(3:2), s(4:3), tbl(1)(1:3), s(i:3)
  v = s(4:5)
  print *, v
end program constant_substring_statements
