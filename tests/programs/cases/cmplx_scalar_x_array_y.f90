! CMPLX of a scalar X and an array Y is elemental over Y.
program cmplx_scalar_x_array_y
  implicit none
  real :: r(3)
  integer :: v(3)
  real(16) :: q(2)
  complex :: c(3)
  complex(16) :: z(2)
  r = (/ 0.5, -1.0, 2.25 /)
  v = (/ 1, -2, 3 /)
  q = (/ 1.5_16, -0.25_16 /)
  c = cmplx(1.0, r)
  print '(6F8.3)', c
  print '(6F8.3)', cmplx(r(3), r(3:1:-1))
  print '(6F8.3)', cmplx(-1, v)
  print '(6F8.3)', cmplx(2.0, r, 8)
  print '(6F8.3)', dcmplx(3d0, dble(v))
  z = cmplx(0.75_16, q, 16)
  print '(4F8.3)', z
  print '(F8.3)', sum(aimag(cmplx(1.0, r)))
end program
