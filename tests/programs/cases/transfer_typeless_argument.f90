! A binary, octal or hexadecimal constant has no type for TRANSFER to take
! its bits from or give its result.
program transfer_typeless_argument
  implicit none
  integer :: i
  real :: x
  integer, parameter :: k = transfer(z'41', 0)
  x = transfer(z'3f800000', 1.0)
  i = transfer(1.0, o'7')
  i = size(transfer(b'101', (/ 0 /)))
  print *, i, x, k
end program
