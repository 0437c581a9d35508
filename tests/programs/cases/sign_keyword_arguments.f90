! SIGN takes its arguments by the keywords A and B, in either order, as
! the other numeric intrinsics do (it was refused as taking no keywords).
program sign_keyword_arguments
  implicit none
  integer(2) :: h
  integer(8) :: l
  real :: x
  double precision :: d
  h = 3
  l = 5
  x = 2.5
  d = 4.0d0
  write(*,'(4I4)') sign(a=2, b=-1), sign(b=-1, a=-7), sign(a=h, b=-h), sign(l, b=-l)
  write(*,'(3F7.2)') sign(a=x, b=-1.0), sign(b=-0.5d0, a=d), sign(a=-x, b=0.0)
  write(*,'(3F7.2)') sign(b=(/ 1.0, -1.0, 1.0 /), a=x)
  write(*,'(2I4,F7.2)') isign(a=9, b=-2), isign(b=1, a=-9), dsign(b=1.0d0, a=-d)
end program sign_keyword_arguments
