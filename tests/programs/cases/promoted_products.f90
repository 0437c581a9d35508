! DPROD and QPROD of operands -Cp widens: the product of the widened
! operands, not the DIM or QDIM the walk to a generic row reached.
program promoted_products
  implicit none
  double precision :: a, b
  real :: x, y
  a = 0.5d0
  b = -3.0d0
  x = 0.5
  y = -3.0
  print '(a6, 2f10.5)', 'DPROD', dprod(x, y), dprod(y, x)
  print '(a6, 2f10.5)', 'QPROD', qprod(a, b), qprod(b, a)
  print '(a6, 2f10.5)', 'DIM', dim(x, y), dim(y, x)
  print '(a6, 2f10.5)', 'DDIM', ddim(a, b), ddim(b, a)
end program
