! Neighbouring shifted array statements that convert between INTEGER and
! REAL, and over COMPLEX elements and their parts.
program array_fusion_conversions
  implicit none
  integer :: i, k(10)
  real :: a(10)
  complex :: z(10), w(10)
  k = (/(i, i = 1, 10)/)
  a = 0.0
  a(1:9) = k(2:10)
  k(2:10) = a(1:9) * 2.0
  print '(10f6.1)', a
  print '(10i5)', k
  z = (/(cmplx(i, -i), i = 1, 10)/)
  w = (0.0, 0.0)
  z(2:10) = z(2:10) * (0.0, 1.0)
  w(1:9) = z(2:10) + z(1:9)
  z(1:9) = w(2:10)
  print '(10(f5.1,f5.1))', z, w
  a(1:9) = real(z(2:10))
  a(2:10) = aimag(z(1:9)) + a(1:9)
  print '(10f6.1)', a
end program array_fusion_conversions
