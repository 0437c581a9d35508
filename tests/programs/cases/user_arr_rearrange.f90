program arr2
  implicit none
  integer :: a(3,4), v(12), i, j
  integer :: sh(4), p(6)
  logical :: m(3,4)
  integer, allocatable :: q(:)
  real :: x(2,3), y(3,2), xr(2,3)
  do j = 1, 4
    do i = 1, 3
      a(i,j) = 10*i + j
    end do
  end do
  m = mod(a, 3) == 0
  allocate(q(count(m)))
  q = pack(a, m)
  print '(12I4)', q
  print '(12I4)', pack(a, m, vector=(/(-i, i=1,8)/))
  print '(12I4)', pack(a, .true.)
  print '(4I4)', unpack((/ 1, 2, 3, 4, 5, 6 /), m, 0)
  print '(4I4)', unpack((/ 1, 2, 3, 4, 5, 6 /), m, a)
  print '(4I4)', spread((/ 1, 2, 3 /), 1, 4)
  print '(4I4)', spread((/ 1, 2, 3 /), 2, 4)
  print '(4I4)', transpose(cshift(a, 1, dim=1))
  print '(4I4)', transpose(cshift(a, -1, dim=2))
  sh = (/ 1, -1, 2, 0 /)
  print '(4I4)', transpose(cshift(a, (/1,2,0/), dim=2))
  print '(4I4)', transpose(cshift(a, sh, dim=1))
  print '(4I4)', transpose(eoshift(a, 1, dim=1))
  print '(4I4)', transpose(eoshift(a, -2, boundary=99, dim=2))
  print '(4I4)', transpose(eoshift(a, sh, boundary=(/7,8,9,10/), dim=1))
  print '(12I4)', eoshift((/ (i, i=1,12) /), 5)
  print '(12I4)', cshift((/ (i, i=1,12) /), -5)
  v = (/ (i, i=1,12) /)
  print '(4I4)', reshape(v(1:10), (/ 3, 4 /), pad=(/ 0, -1 /))
  print '(4I4)', reshape(v, (/ 3, 4 /), order=(/ 2, 1 /))
  print '(3I4)', reshape(v(1:5), (/ 2, 3 /), pad=(/ 9 /), order=(/ 2, 1 /))
  print '(4I4)', merge(a, -a, m)
  print '(4I4)', merge(a, 0, a > 22)
  x = reshape((/ 1.5, 2.5, 3.5, 4.5, 5.5, 6.5 /), (/ 2, 3 /))
  y = transpose(x)
  print '(2F6.2)', y
  print '(3F8.2)', matmul((/ 1.0, 2.0 /), x)
  print '(2F8.2)', matmul(x, (/ 1.0, -1.0, 2.0 /))
  xr = x(:, 3:1:-1)
  print '(2F8.2)', matmul(xr, y(1:3, 1:2))
  p = (/ 3, 1, 4, 1, 5, 9 /)
  print '(I6)', dot_product(p(1:5:2), p(2:6:2))
  print '(6I4)', p(6:1:-1)
  print '(3I4)', shape(spread(a(2,:), 2, 3)), size(a(1:3:2,:))
end program arr2
