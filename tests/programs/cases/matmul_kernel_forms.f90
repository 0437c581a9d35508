! Matrix products assigned whole that the BLAS-style kernels take: TRANSPOSE
! operands, matrix times vector and vector times matrix into a vector, the
! product negated, the target, another array or a second product added or
! subtracted, an empty inner extent and a product of sections; a scaled
! product (without -Keval) and other sums stay with MATMUL.
program matmul_kernel_forms
  implicit none
  real(8) :: a(3,4), b(4,2), g(4,3), h(2,4), c(3,2), u(4), v(3), w(3)
  real(8) :: p(0,3), q(3,0), r(3,3), s(2,3), d(3,2), y(3)
  integer :: i, j
  do j = 1, 4
    do i = 1, 3
      a(i,j) = i + 2*j - 0.5d0
      g(j,i) = a(i,j) * 2
    end do
  end do
  do j = 1, 2
    do i = 1, 4
      b(i,j) = mod(i + j, 3) - 1
      h(j,i) = b(i,j) + 1
    end do
  end do
  c = matmul(a, b)
  print '(3F8.2)', c
  c = matmul(transpose(g), b)
  print '(3F8.2)', c
  c = matmul(a, transpose(h))
  print '(3F8.2)', c
  c = matmul(transpose(g), transpose(h))
  print '(3F8.2)', c
  u = (/ 1d0, -1d0, 2d0, 0.5d0 /)
  v = matmul(a, u)
  print '(3F8.2)', v
  v = (/ 2d0, 0d0, -1d0 /)
  u = matmul(v, a)
  print '(4F8.2)', u
  u = matmul(transpose(a), v)
  print '(4F8.2)', u
  w = matmul(u, transpose(a))
  print '(3F8.2)', w
  w = matmul(transpose(g), u)
  print '(3F8.2)', w
  r = -1
  r = matmul(q, p)
  print '(3F5.1)', r
  s = 7
  s = matmul(b(1:2, :), transpose(a(:, 1:2)))
  print '(3F8.2)', s
  d = reshape((/ (0.25d0 * i, i = 1, 6) /), (/ 3, 2 /))
  c = 1
  c = matmul(a, b) + c
  print '(3F8.2)', c
  c = c - matmul(transpose(g), b)
  print '(3F8.2)', c
  c = matmul(a, transpose(h)) - c
  print '(3F8.2)', c
  c = -matmul(a, b)
  print '(3F8.2)', c
  c = d + matmul(a, b)
  print '(3F8.2)', c
  c = d - matmul(a, b)
  print '(3F8.2)', c
  c = matmul(a, b) - d
  print '(3F8.2)', c
  c = 2 * matmul(a, b) + matmul(a, b)
  print '(3F8.2)', c
  y = (/ 1d0, 2d0, 3d0 /)
  v = y - matmul(a, u)
  print '(3F8.2)', v
  v = v + matmul(u, transpose(a))
  print '(3F8.2)', v
  c = matmul(a, transpose(h)) - matmul(transpose(g), b)
  print '(3F8.2)', c
  v = matmul(a, u) + matmul(transpose(g), u)
  print '(3F8.2)', v
  r = 0
  r = r + matmul(q, p)
  print '(3F5.1)', r
end program
