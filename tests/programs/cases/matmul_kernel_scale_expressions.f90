! BLAS-style kernel calls of REAL(8) products scaled by array elements and
! by scalar expressions (sums, differences, products and quotients of
! constants, variables and elements): alpha is computed once, before the
! call, also when it is an element of the target (its old value).
program matmul_kernel_scale_expressions
  implicit none
  real(8) :: a(3,3), b(3,3), c(3,3), s(3), v(3), w(3)
  integer :: i, j, k(2)
  do j = 1, 3
    do i = 1, 3
      a(i,j) = i + 2*j
      b(i,j) = i - j
    end do
  end do
  s = (/ 1.5d0, 2.0d0, -1.0d0 /)
  k = (/ 3, -2 /)
  v = (/ 1.0d0, 0.5d0, -2.0d0 /)
  c = s(2) * matmul(a, b)
  print '(9F8.2)', c
  c = (s(1) + 1.0d0) * matmul(a, b)
  print '(9F8.2)', c
  c = matmul(a, b) * s(3)
  print '(9F8.2)', c
  c = k(2) * matmul(a, b) + c
  print '(9F8.2)', c
  c = c(1,1) * matmul(a, b)
  print '(9F8.2)', c
  w = s(2) * matmul(a, v)
  print '(3F8.2)', w
  c = (s(1) * s(2) - 1.0d0 / s(3)) * matmul(a, b)
  print '(9F8.2)', c
  print '(3F8.2)', w
end program
