program edge
  implicit none
  integer :: a(3,4), e(3,0), v(6), i, j, n, d
  real(kind(1d0)) :: r(4,3)
  logical :: none(3,4)
  do j = 1, 4
    do i = 1, 3
      a(i,j) = mod(i + 2*j, 4)
    end do
  end do
  do j = 1, 3
    do i = 1, 4
      r(i,j) = 1.0d0 / real(i + j, kind(1d0))
    end do
  end do
  none = .false.
  n = 0
  print '(4I12)', maxval(a, dim=1, mask=none)
  print '(3I12)', minval(a, dim=2, mask=none)
  print '(4I4)', product(a, dim=1, mask=none), sum(a, dim=1, mask=none)
  print '(4L2)', all(a > 9, dim=1), any(none, dim=1)
  print '(2I4)', maxloc(a, mask=none), minloc(a, mask=none)
  print '(4I4)', maxloc(a, dim=1, mask=none)
  print '(3I4)', sum(e, dim=2), count(e > 0, dim=2)
  print '(I4)', size(sum(e, dim=1)), size(a(2:1, :)), sum(a(3:1, :))
  print '(I12)', maxval(a(1:n, :)), minval(v(1:n))
  print '(4I4)', maxloc(a), minloc(a)
  print '(4I4)', maxloc(a, dim=2), minloc(a, dim=2)
  do d = 1, 2
    print '(4I4)', sum(a, dim=d)
    print '(4I4)', maxval(a, dim=d, mask=a /= 2)
    print '(4I4)', count(a == 1, dim=d)
    print '(4L2)', any(a == 3, dim=d)
  end do
  print '(F20.15)', sum(r), product(r(2:4, 2))
  print '(3F20.15)', sum(r, dim=1), maxval(r, dim=2)
  print '(3F20.15)', sum(r(4:1:-1, :), dim=1, mask=r > 0.2d0)
  print '(F20.15)', dot_product(r(:, 1), r(:, 3))
  print '(3F20.15)', matmul(r(1, :), transpose(r(1:3, :)))
  v = (/ 1, 2, 3, 4, 5, 6 /)
  print '(6I3)', cshift(v, 8), cshift(v, -13), eoshift(v, 7), eoshift(v, -6, 9)
  print '(6I3)', cshift(v, 0), eoshift(v, 0)
  print '(4I3)', cshift(a, 5, dim=2)
  print '(4I3)', cshift(a, -4, dim=1)
  print '(4I3)', eoshift(a, (/ 4, -4, 0 /), dim=2)
  print '(I3)', size(spread(v, 1, 0)), size(spread(v, 2, 0), 1)
  print '(6I3)', pack(v, v > 10, vector=(/ 9, 8, 7 /)), pack(v, v > 4)
  print '(6I3)', unpack(v(4:6), v > 3, v * 10)
  print '(12I3)', reshape(v(6:1:-1), (/ 2, 6 /), pad=v(1:2))
  print '(I3)', size(reshape(v, (/ 0 /))), size(pack(v, .false.))
  print '(3I3)', shape(reshape(v(1:3), (/ 3, 1 /))), lbound(a(:, 2:1))
  print '(4I3)', ubound(a(:, 2:1)), ubound(e), shape(e)
end program edge
