! Consecutive statements on rank-2 adjustable dummies, each through its
! own temporary: the statements share one loop nest when their elements
! allow it. Extents of run time, zero among them; a chain of three; a
! statement that reads what the one before wrote a column later.
program array_fusion_rank2
  real :: a(20), b(20), c(20)
  integer :: i
  do i = 1, 20
    b(i) = i
    c(i) = 100 - i
  end do
  call two(a, b, c, 5, 4)
  print '(10f7.1)', a, c
  a = -1.0
  call two(a, b, c, 0, 4)
  call two(a, b, c, 5, 0)
  print '(10f7.1)', a
  call shifted(a, c, 5, 4)
  print '(10f7.1)', a, c
  call three(a, b, c, 4, 5)
  print '(10f7.1)', a, b, c
end program

subroutine two(x, y, z, n, m)
  integer n, m
  real x(n, m), y(n, m), z(n, m)
  x = y + 1.0
  z = x * 2.0
end subroutine

subroutine shifted(x, z, n, m)
  integer n, m
  real x(n, m), z(n, m)
  x = z(n:1:-1, :) + 0.5
  z(:, 1:m-1) = x(:, 2:m) - z(:, 1:m-1)
end subroutine

subroutine three(x, y, z, n, m)
  integer n, m
  real x(n, m), y(n, m), z(n, m)
  x = y(n:1:-1, m:1:-1) * 0.5
  y = x + z
  z = y(:, m:1:-1) - x
end subroutine
