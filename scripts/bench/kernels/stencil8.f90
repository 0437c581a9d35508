! A REAL(8) five-point stencil, repeated.
program stencil8
  implicit none
  integer, parameter :: n = 64
  real(8) :: u(n,n), v(n,n), s
  integer :: i, j, k
  u = 0d0
  u(n/2, n/2) = 1d0
  do k = 1, 50
    do j = 2, n-1
      do i = 2, n-1
        v(i,j) = 0.25d0 * (u(i-1,j) + u(i+1,j) + u(i,j-1) + u(i,j+1))
      end do
    end do
    u(2:n-1, 2:n-1) = v(2:n-1, 2:n-1)
  end do
  s = sum(u)
  print '(F12.8)', s
end program stencil8
