! Under -Hu, operands whose values are not read draw no message although
! they are undefined: the items of INQUIRE (IOLENGTH=) and the MOLD of
! TRANSFER (an element, a substring, an array).
program checks_inquiry_operands
  implicit none
  real :: x(3)
  integer :: n, rl, k(2), kk(2)
  character(len=5) :: s
  character(len=1) :: c(5)
  inquire (iolength=rl) x(1), n, s(2:3)
  print '(l2)', rl > 0
  c = (/ 'a', 'b', 'c', 'd', 'e' /)
  s = transfer(c, s(1:5))
  x(2) = 1.5
  k = transfer(x(2), kk(1), 2)
  n = size(transfer(c, kk))
  print '(a,1x,l2,i3)', s, k(1) == transfer(1.5, 0), n
end program
