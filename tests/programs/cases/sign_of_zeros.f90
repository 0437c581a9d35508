! SIGN with zero and negative-zero second arguments, of both REAL kinds.
program sign_of_zeros
  implicit none
  real :: x, nz4
  real(8) :: y, nz8
  integer :: i
  x = 0.0
  y = 0.0d0
  nz4 = -x
  nz8 = -y
  print '(4f6.1)', sign(2.0, x), sign(2.0, nz4), sign(-2.0, x), sign(-2.0, nz4)
  print '(4f6.1)', sign(3.0d0, y), sign(3.0d0, nz8), sign(-3.0d0, y), sign(-3.0d0, nz8)
  ! A zero magnitude takes the sign of the second argument.
  print '(2z10.8)', sign(x, -1.0), sign(x, 1.0)
  print '(2z18.16)', sign(y, -1.0d0), sign(y, 1.0d0)
  do i = -2, 2
    print '(i3,2f6.1)', i, sign(1.5, real(i)), sign(1.5d0, real(i, 8) - 0.5d0)
  end do
end program sign_of_zeros
