! `0.0 - x` is a subtraction, not a negation: for x = +0 it is +0 (a
! negation gives -0), in scalar, array and constant-folded forms, of each
! REAL kind, and in the parts of a REAL minus a COMPLEX.
program real_zero_minus_operand
  implicit none
  real(8) :: x, y, w, v(3)
  real :: a, b
  real(16) :: q, r(2)
  complex :: z, u
  complex(16) :: zq
  character(8) :: text = '0 0'
  read (text, *) x, a
  y = 0d0 - x
  w = 0d0 + (-x)
  b = 0.0 - a
  v = 0d0 - (/ x, -x, 2d0 /)
  print '(3f6.2)', y, w, b
  print '(3f6.2)', v
  print '(3f6.1)', sign(1d0, y), sign(1.0, b), sign(1d0, -x)
  print '(2f6.2)', 0d0 - 0d0, -0d0 + 0d0
  x = 0
  print '(f6.2)', 0d0 - x
  print '(f6.2)', -x
  q = 0
  r = 0.0_16 - (/ q, -q /)
  print '(4f6.1)', sign(1.0_16, 0.0_16 - q), sign(1.0_16, -q), sign(1.0_16, r)
  print '(f6.2)', 1.0_16 - (q + 0.25_16)
  z = cmplx(a, a)
  zq = cmplx(q, q, 16)
  u = b - z
  print '(3f6.1)', sign(1.0, aimag(u)), sign(1.0, aimag(1.0 - z)), sign(1.0_16, aimag(q - zq))
end program
