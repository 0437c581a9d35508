program matmul_mixed_types
  implicit none
  integer :: ia(2,3), iv(3), i, j
  real :: ra(3,2), rv(2)
  double precision :: da(2,2), dr(2,2)
  real :: rr(2,2), rw(3)
  integer(2) :: sa(2,2)
  integer :: ir(2,2)
  ia = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  ra = reshape((/ (0.5 * i, i = 1, 6) /), (/ 3, 2 /))
  iv = (/ 1, -1, 2 /)
  rv = (/ 0.25, 4.0 /)
  rr = matmul(ia, ra)
  write (*, '(a, 4f8.2)') ' int x real:', rr
  rw = matmul(ra, (/ 2, 3 /))
  write (*, '(a, 3f8.2)') ' real x int vector:', rw
  write (*, '(a, 2f8.2)') ' int vector x real:', matmul(iv, ra)
  da = reshape((/ 1d0, 2d0, 3d0, 4d0 /), (/ 2, 2 /))
  dr = matmul(da, ra(1:2, :))
  write (*, '(a, 4f8.2)') ' double x real section:', dr
  sa = reshape((/ 1_2, 2_2, 3_2, 4_2 /), (/ 2, 2 /))
  ir = matmul(sa, ia(:, 1:2))
  write (*, '(a, 4i5)') ' integer(2) x integer:', ir
  write (*, '(a, 4f8.2)') ' expression:', matmul(ia(:, 2:3) * 2, ra(1:2, :) + 1.0)
  write (*, '(a, 2f8.2)') ' transposed:', (matmul(transpose(ra(1:2, :)), iv(1:2)))
end program matmul_mixed_types
