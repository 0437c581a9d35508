! Three-point stencil swept back and forth between two arrays.
program stencil
  implicit none
  integer, parameter :: wp = WP, n = 4000
  real(wp) :: u(0:n+1), v(0:n+1)
  integer :: i, k
  do i = 0, n + 1
    u(i) = real(mod(i, 17), wp)
  end do
  v = u
  do k = 1, 1000
    do i = 1, n
      v(i) = 0.25_wp * u(i-1) + 0.5_wp * u(i) + 0.25_wp * u(i+1)
    end do
    do i = 1, n
      u(i) = 0.25_wp * v(i-1) + 0.5_wp * v(i) + 0.25_wp * v(i+1)
    end do
  end do
  print '(es14.6)', sum(u(1:n)) / n
end program stencil
