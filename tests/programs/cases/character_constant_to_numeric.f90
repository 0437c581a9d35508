! A CHARACTER constant assigned to a numeric variable: its bytes, blank-
! padded or cut to the variable's size (warning 510 at compile time).
program main
  integer(1) :: j
  integer(2) :: i
  integer(4) :: k
  integer(8) :: m
  real(4) :: r
  real(8) :: d
  integer(2) :: ia(3)
  j = 'A'
  print '(i0)', j
  i = 'AB'
  print '(i0)', i
  i = 'A'
  print '(i0)', i
  i = 'ABC'
  print '(i0)', i
  k = 'ABCD'
  print '(i0)', k
  m = 'ABCDEFGH'
  print '(i0)', m
  r = 'ABCD'
  print '(z8)', r
  d = 'ABCDEFGH'
  print '(z16)', d
  ia(1) = 0
  ia(3) = 0
  ia(2) = 'AB'
  print '(3(1x,i0))', ia
  call q(i)
  print '(i0)', i
end program

! Into a dummy: stored through the address the caller passed.
subroutine q(i)
  integer(2) :: i
  i = 'BA'
end subroutine
