! RESHAPE of sources of constant shape: whole arrays, sections, rank 3,
! array constructors, INTEGER, REAL, LOGICAL, inside larger expressions
! and loops, zero sizes, and the forms the run time keeps (PAD, ORDER,
! COMPLEX, fewer result elements than SOURCE has).
program inline_reshape
  implicit none
  integer :: ia(3,4), ir(4,3), i, j
  integer(2) :: h(2,2,2), hr(4,2)
  real(8) :: x(3,3), v(6), w(2,3)
  real(4) :: q(6), qr(3,2)
  logical :: l(4), lr(2,2)
  complex(8) :: z(2,2), zr(4)
  integer :: e(0,3), er(0), pv(5), pr(3,3)
  ia = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  ir = reshape(ia, (/ 4, 3 /))
  print '(4I4)', ir
  ir = reshape(ia, (/ 4, 3 /)) * 2 + ir
  print '(4I4)', ir
  do j = 1, 3
    do i = 1, 3
      x(i,j) = i + 0.5d0 * j
    end do
  end do
  v = reshape(x(2:3, :), (/ 6 /))
  print '(6F6.2)', v
  w = reshape(x(:, 3:1:-1), (/ 2, 3 /), order = (/ 2, 1 /), pad = (/ -1d0 /))
  print '(3F6.2)', w
  h = reshape((/ (int(i, 2), i = 1, 8) /), (/ 2, 2, 2 /))
  hr = reshape(h, (/ 4, 2 /))
  print '(8I3)', hr
  q = (/ 1., 2., 3., 4., 5., 6. /)
  qr = reshape(q, (/ 3, 2 /)) - 1
  print '(3F5.1)', qr
  qr = reshape(q, (/ 3, 2 /), order = (/ 2, 1 /))
  print '(3F5.1)', qr
  l = (/ .true., .false., .false., .true. /)
  lr = reshape(l, (/ 2, 2 /))
  print '(4L2)', lr
  lr = .not. reshape(l, (/ 2, 2 /))
  print '(4L2)', lr
  z = reshape((/ (1d0, 2d0), (3d0, 4d0), (5d0, 6d0), (7d0, 8d0) /), (/ 2, 2 /))
  zr = reshape(z, (/ 4 /))
  print '(8F5.1)', zr
  er = reshape(e, (/ 0 /))
  print '(I3)', size(er)
  pv = (/ 1, 2, 3, 4, 5 /)
  pr = reshape(pv, (/ 3, 3 /), pad = (/ 9, 8 /))
  print '(9I3)', pr
  pr(1:2, 1:2) = reshape(pv(1:4), (/ 2, 2 /))
  print '(4I3)', pr(1:2, 1:2)
  do i = 1, 2
    w = reshape(x(i:i+1, :), (/ 2, 3 /)) + i
    print '(6F6.2)', w
  end do
  pr(2:3, 2:3) = reshape(ia(2, :), (/ 2, 2 /))
  print '(2I3)', pr(2:3, 2:3)
  j = 3
  ia = reshape((/ (i * j, i = 1, 12) /), (/ 3, 4 /))
  print '(12I4)', ia
  x(1:2, 1:2) = reshape((/ 1d0, dble(j), 2d0 * j, -1d0 /), (/ 2, 2 /)) + 1
  print '(4F6.1)', x(1:2, 1:2)
  ia(1:2, 1:2) = reshape((/ ((i + 10*j, i = 1, 2), j = 1, 2) /), (/ 2, 2 /))
  print '(12I4)', ia
end program
