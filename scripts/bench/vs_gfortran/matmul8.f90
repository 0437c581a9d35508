! 200x200 REAL(8) matrix product by loops, repeated.
program matmul8
  implicit none
  integer, parameter :: n = 200
  real(8) :: a(n, n), b(n, n), c(n, n), s
  integer :: i, j, k, r
  do j = 1, n
    do i = 1, n
      a(i, j) = mod(i + j, 7) - 3
      b(i, j) = mod(i * j, 5) - 2
    end do
  end do
  do r = 1, 2
    do j = 1, n
      do i = 1, n
        c(i, j) = 0
      end do
      do k = 1, n
        s = b(k, j)
        do i = 1, n
          c(i, j) = c(i, j) + a(i, k) * s
        end do
      end do
    end do
  end do
  print '(f20.1)', sum(c)
end program matmul8
