module amod
  implicit none
contains
  elemental integer function inc(i)
    integer, intent(in) :: i
    inc = i + 100
  end function inc
  function rev(v, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: v(n)
    integer :: r(n)
    r = v(n:1:-1)
  end function rev
end module amod

program alias
  use amod
  implicit none
  integer :: v(8), a(4,4), b(4,4), i, j, k
  real :: x(3,3), y(3,3)
  complex :: z(4), zz
  v = (/ (i, i = 1, 8) /)
  v(2:8) = v(1:7)
  print '(8I4)', v
  v = (/ (i, i = 1, 8) /)
  v(1:7) = inc(v(2:8))
  print '(8I4)', v
  v = cshift(v, 3)
  print '(8I4)', v
  v = eoshift(v, -2, boundary=-7)
  print '(8I4)', v
  v = v(8:1:-1)
  print '(8I4)', v
  v(1:4) = rev(v(3:6), 4)
  print '(8I4)', v
  do j = 1, 4
    do i = 1, 4
      a(i,j) = 4*(i-1) + j
    end do
  end do
  a = transpose(a)
  print '(4I4)', a
  a(2:4, :) = a(1:3, :)
  print '(4I4)', a
  a(:, 1:3) = cshift(a(:, 2:4), 1, dim=1)
  print '(4I4)', a
  b = a
  a = matmul(a, b)
  print '(4I6)', a
  a = b
  a(1, :) = sum(a, dim=1)
  print '(4I6)', a
  where (a > 20)
    a = a - sum(b(:, 1))
  elsewhere
    a = -a
  end where
  print '(4I6)', a
  forall (i = 1:4, j = 1:4, i /= j) a(i,j) = maxval(b(i, :)) * 10 + minval(b(:, j))
  print '(4I6)', a
  x = reshape((/ (real(k) * 0.5, k = 1, 9) /), (/ 3, 3 /))
  y = x
  x = matmul(transpose(x), x) - matmul(y, transpose(y))
  print '(3F9.3)', x
  x(:, 2:3) = spread(sum(x, dim=2), 2, 2)
  print '(3F9.3)', x
  z = (/ (cmplx(real(k), real(-k) * 0.5), k = 1, 4) /)
  z(2:4) = z(1:3) * z(2:4)
  print '(2F10.3)', z
  do k = -3, 3
    zz = z(1) ** k
    print '(I3,2ES14.5)', k, zz
  end do
  zz = (1.0e-20, 3.0e-20)
  print '(2ES14.5)', (2.0, 1.0) / zz, zz / (4.0e19, -1.0e19)
  print '(2F12.5)', cmplx(2.5d0, -1.0d0), cmplx(3, -4, kind(1d0)), cmplx(v(1), v(2))
  print '(2I6,2F10.4)', int(z(3)), nint(real(z(4))), real(z(2), kind(1d0)), dble(aimag(z(2)))
end program alias
