! Matrix products the BLAS-style kernels take scaled, in chains of sums
! and differences, with the target and another array added (where terms
! are then added in another order: under -Keval, with an informational
! message), and of sections: column ranges of matrices, rows, columns and
! strided vectors, section targets, sections of a rank-3 array and of an
! adjustable dummy, one added; a vector of negative stride, a variable
! scale negated or subtracted and an operand from the target's array stay
! with MATMUL.
program matmul_kernel_scaled
  implicit none
  real(8) :: a(3,4), b(4,2), c(3,2), d(3,2), e(5,6), u(4), v(3), t(3,4,2), x
  real(4) :: r
  integer :: i, j, k
  do j = 1, 4
    do i = 1, 3
      a(i,j) = i + 2*j - 0.5d0
    end do
  end do
  do j = 1, 2
    do i = 1, 4
      b(i,j) = mod(i + j, 3) - 1
    end do
  end do
  do j = 1, 6
    do i = 1, 5
      e(i,j) = 10*i + j
    end do
  end do
  t(:,:,1) = a
  t(:,:,2) = 2 * a
  d = reshape((/ (0.25d0 * i, i = 1, 6) /), (/ 3, 2 /))
  x = 1.5d0
  r = -0.5
  k = 3
  c = 2 * matmul(a, b)
  print '(3F10.1)', c
  c = matmul(a, b) * x
  print '(3F10.1)', c
  c = k * matmul(a, b)
  print '(3F10.1)', c
  c = -r * matmul(a, b)
  print '(3F10.1)', c
  c = -2 * matmul(a, b)
  print '(3F10.1)', c
  c = d + 0.5d0 * matmul(a, b)
  print '(3F10.1)', c
  c = 2 * matmul(a, b) + matmul(a, b)
  print '(3F10.1)', c
  c = c - x * matmul(a, b)
  print '(3F10.1)', c
  v = 3 * matmul(a, b(:, 1))
  print '(3F10.1)', v
  c = matmul(e(2:4, 3:6), b)
  print '(3F10.1)', c
  c = matmul(a(:, 2:4), e(1:3, 5:6))
  print '(3F10.1)', c
  e(1:3, 1:2) = matmul(a, b)
  print '(6F9.1)', e
  e(2:4, 2:3) = e(2:4, 2:3) - matmul(a, transpose(e(4:5, 1:4)))
  print '(6F9.1)', e
  v = matmul(a, e(2, 1:4))
  print '(3F10.1)', v
  u = matmul(e(1:5:2, 4), a)
  print '(4F10.1)', u
  e(3, 2:5) = matmul(v, a)
  print '(6F9.1)', e
  v = matmul(a, u(4:1:-1))
  print '(3F10.1)', v
  c = matmul(t(:, :, 2), b) - matmul(t(:, 1:2, 1), b(1:2, :))
  print '(3F10.1)', c
  c = c + matmul(a, b) - matmul(t(:, :, 1), b)
  print '(3F10.1)', c
  c = matmul(a, b) + matmul(a, b) + c
  print '(3F10.1)', c
  c = d + c - matmul(a, b)
  print '(3F10.1)', c
  c = -matmul(a, b) + d - matmul(a, b) - 3 * matmul(a, b)
  print '(3F10.1)', c
  c = r * matmul(a(:, 1:4), b) + d
  print '(3F10.1)', c
  call adjustable(e, 5, 6)
contains
  subroutine adjustable(w, m, n)
    integer :: m, n
    real(8) :: w(m, n), y(2, 2)
    y = matmul(w(1:2, 1:3), w(3:5, 5:6))
    print '(2F12.1)', y
    y = w(4:5, 1:2) + matmul(w(1:2, 1:3), w(3:5, 5:6))
    print '(2F12.1)', y
  end subroutine
end program
