! Perfect nests of three counted loops under -Kloop: brought into the order
! of their subscripts by exchanges of adjacent loops, each refused where a
! dependence of its two levels crosses. Checksums are exact.
program loop_interchange_deep
  implicit none
  integer, parameter :: n = 12
  integer :: a(n, n, n), b(n, n, n), c(n, n, n)
  common /lidc/ c
  integer :: i, j, k
  ! The first subscript's loop outermost: three exchanges.
  do i = 1, n
    do j = 1, n
      do k = 1, n
        a(i, j, k) = i + 3 * j - 5 * k
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'reversed', sum(a), sum(a(:, 2, 3) * (/ (i, i = 1, n) /))
  ! A COMMON array, the middle loop outermost.
  do j = 1, n
    do k = 1, n
      do i = 1, n
        c(i, j, k) = mod(i * j + k, 9)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'common', sum(c), sum(c(3, :, 2) * (/ (i, i = 1, n) /))
  ! a(i-1,j+1,k) read: k moves out, i and j keep their order.
  do i = 2, n
    do j = 1, n - 1
      do k = 1, n
        a(i, j, k) = a(i - 1, j + 1, k) + c(i, j, k)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'crossed', sum(a), sum(a(n, :, n) * (/ (i, i = 1, n) /))
  ! b(i,j,k-1) read: the dependence "0 0 +" allows every exchange.
  b = 1
  do i = 1, n
    do j = 1, n
      do k = 2, n
        b(i, j, k) = b(i, j, k - 1) * 2 + mod(i + j, 3)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'carried', sum(b), b(n, n, n)
  print '(a, 3(1x, i0))', 'indices', i, j, k
end program loop_interchange_deep
