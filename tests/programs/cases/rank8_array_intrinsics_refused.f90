! RESHAPE to eight dimensions, and array intrinsics of arrays of eight
! dimensions, are refused; SIZE, SHAPE, LBOUND and UBOUND are not.
program rank8_refused
  implicit none
  integer :: a(2,1,1,1,1,1,1,2), b(4)
  b = 1
  a = reshape(b, (/2,1,1,1,1,1,1,2/))
  b = reshape(a, (/4/))
  print *, sum(a)
  print *, count(a > 0)
  print *, size(a), shape(a), lbound(a), ubound(a)
end program
