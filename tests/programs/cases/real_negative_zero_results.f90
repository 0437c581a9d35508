! Signs of zero results: SIGN's magnitude when it is a constant -0.0 is
! +0.0; TANH of a zero and the REAL(16) SIN, TAN and SINH of a zero keep
! its sign; SCALE of a REAL(4) or REAL(8) zero is +0.0.
program real_negative_zero_results
  implicit none
  real(4), parameter :: mz4 = -0.0_4
  real(8), parameter :: mz8 = -0.0_8
  real(4) :: a4, b4
  real(8) :: a8, b8
  real(16) :: a16
  a4 = mz4
  b4 = 1.0_4
  a8 = mz8
  b8 = 1.0_8
  a16 = -0.0_16
  write (*, '(4(1X,Z8.8))') transfer(sign(mz4, 1.0_4), 0), transfer(sign(mz4, -1.0_4), 0), &
      transfer(sign(a4, b4), 0), transfer(sign(0.0_4, -b4), 0)
  write (*, '(4(1X,Z16.16))') transfer(sign(mz8, 1.0_8), 0_8), transfer(sign(mz8, -1.0_8), 0_8), &
      transfer(sign(a8, b8), 0_8), transfer(sign(0.0_8, -b8), 0_8)
  write (*, '(4(1X,Z8.8))') transfer(tanh(a4), 0), transfer(tanh(-a4), 0), &
      transfer(scale(a4, 3), 0), transfer(scale(a4, -3), 0)
  write (*, '(4(1X,Z16.16))') transfer(tanh(a8), 0_8), transfer(tanh(-a8), 0_8), &
      transfer(scale(a8, 3), 0_8), transfer(scale(a8, -3), 0_8)
  write (*, '(6(1X,ES10.3))') sin(a16), tan(a16), sinh(a16), sin(-a16), tan(-a16), sinh(-a16)
end program real_negative_zero_results
