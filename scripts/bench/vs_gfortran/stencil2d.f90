! Five-point Jacobi sweeps on a 300x300 REAL(8) grid.
program stencil2d
  implicit none
  integer, parameter :: n = 300
  real(8) :: u(n, n), v(n, n)
  integer :: i, j, sweep
  u = 0
  do i = 1, n
    u(i, 1) = 1
  end do
  v = u
  do sweep = 1, 40
    do j = 2, n - 1
      do i = 2, n - 1
        v(i, j) = 0.25d0 * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1))
      end do
    end do
    do j = 2, n - 1
      do i = 2, n - 1
        u(i, j) = v(i, j)
      end do
    end do
  end do
  print '(f20.8)', sum(u)
end program stencil2d
