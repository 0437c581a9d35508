! Negative zero constants keep their sign: PARAMETERs, initializers, DATA,
! assignments, COMPLEX parts and folded expressions (printed as bits).
program negative_zero_constants
  implicit none
  real(8), parameter :: pd = -0.0d0
  real, parameter :: ps = -0.0, ps4 = -0.0_4
  real(8), parameter :: folded(6) = (/ -(0.0d0), 0.0d0 - 0.0d0, -0.0d0 + 0.0d0, &
                                       -0.0d0 - 0.0d0, -0.0d0 * 2.0d0, 0.0d0 * (-2.0d0) /)
  real(8) :: d1 = -0.0d0, d2, d3, d4(3)
  real :: s1 = -0.0_4, s2, s3
  complex :: c1 = (-0.0, -0.0), c3
  complex(8) :: c2
  real(8) :: y, z8
  real(16), parameter :: q(5) = (/ -0.0_16, -(0.0_16), -0.0_16 - 0.0_16, 0.0_16 * (-2.0_16), 1.0_16 - 1.0_16 /)
  real(16) :: z16, w16(5)
  integer :: i
  data d2 /-0.0d0/, d4 /2*-0.0d0, 0.0d0/
  data s2 /-0.0/
  d3 = -0.0d0
  s3 = ps * 3.0
  c2 = (-0.0d0, 1.0d0)
  c3 = cmplx(0.0, -0.0)
  y = pd
  print '(3z18.16)', pd, d1, d2
  print '(3z18.16)', d3, d4
  print '(4z10.8)', ps, ps4, s1, s2
  print '(z10.8)', s3
  print '(6z18.16)', folded
  print '(4z10.8)', c1, c3
  print '(2z18.16)', c2
  print '(2z18.16)', y, abs(pd)
  ! Zeros made at run time: negation flips the sign, a difference of equal
  ! values is +0.0.
  z8 = 0.0d0
  z16 = 0.0_16
  print '(5z18.16)', -z8, -(-z8), z8 * (-1.0d0), -z8 - z8, z8 - z8
  w16 = (/ -z16, -(-z16), z16 * (-1.0_16), -z16 - z16, z16 - z16 /)
  print '(5f5.1)', (sign(1.0_16, q(i)), i = 1, 5)
  print '(5f5.1)', (sign(1.0_16, w16(i)), i = 1, 5)
  print '(4f5.1)', sign(1.0, -0.0), sign(1.0d0, pd), sign(2.0, ps), sign(1.0, s2)
end program negative_zero_constants
