! Scalar statements between two array assignments of one shape move in
! front of the first; a complex value among them is used after the loop.
program complex_between_array_regions
  implicit none
  real :: x2, x3, y, xa(6)
  real(8) :: da(4)
  complex :: z1, z2
  x2 = 0.25
  z1 = (1.0, 2.0)
  xa = 1.0
  x3 = sqrt(abs(z1 * cmplx(-0.5, 1.5)))
  xa = sqrt(exp(x2) + 0.5)
  write (*, '(f10.6, 6f9.5)') x3, xa
  da = 2.0d0
  z2 = z1 * (0.5, -1.0) + z1
  y = real(z2 * conjg(z2))
  da = da * y + abs(z2)
  write (*, '(f10.5, 4f10.5)') y, da
  xa = 0.0
  z2 = cmplx(x3, 1.0) * z1
  xa = xa + real(z2) - aimag(z2)
  write (*, '(6f9.5)') xa
end program
