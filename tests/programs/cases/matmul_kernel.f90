! REAL(8) matrix products assigned to whole matrices (the BLAS-style kernel when
! optimizing), and one whose target is an operand.
program matmul_kernel
  implicit none
  real(8) :: a(2,3), b(3,4), c(2,4), d(4,4), e(4,4)
  integer :: i, j
  do j = 1, 3
    do i = 1, 2
      a(i,j) = i + 10*j
    end do
  end do
  do j = 1, 4
    do i = 1, 3
      b(i,j) = i - j * 0.5d0
    end do
  end do
  c = matmul(a, b)
  print '(4f10.3)', c
  d = 1d0
  do i = 1, 4
    d(i,i) = 2d0
  end do
  e = matmul(d, d)
  print '(4f10.3)', e
  e = matmul(e, d)
  print '(4f10.3)', e
end program
