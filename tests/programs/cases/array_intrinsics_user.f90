program array_intrinsics_user
  implicit none
  integer :: a(4, 5), i, j, b(3, 4), v(10), w(5)
  integer, parameter :: pa(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  real(8) :: x(3, 2), y(2, 4), z(3, 4), r8
  logical :: m(4, 5)
  character(len=12) :: s, t
  character(len=3) :: cs(4)
  do j = 1, 5
    do i = 1, 4
      a(i, j) = mod(i * 7 + j * 3, 10) - 4
    end do
  end do
  write (*, '(5i4)') cshift(a, shift=(/ 1, -1, 2, 0 /), dim=2)
  write (*, '(5i4)') eoshift(a, shift=-1, boundary=99, dim=1)
  write (*, '(5i4)') eoshift(a, shift=(/ 1, 2, 0, -2 /), dim=2)
  write (*, '(10i3)') spread((/ 1, 2, 3 /), 2, 3), spread((/ 7, 8 /), 1, 2)
  m = a > 0
  write (*, '(20i3)') pack(a, m)
  write (*, '(20i3)') pack(a, m, (/ (i, i = 1, 12) /))
  write (*, '(5i4)') unpack((/ (i * 10, i = 1, 20) /), m, a)
  write (*, '(12i3)') reshape((/ 1, 2, 3, 4, 5 /), (/ 3, 4 /), pad=(/ 0, -1 /), order=(/ 2, 1 /))
  x = reshape((/ 1d0, 2d0, 3d0, 4d0, 5d0, 6d0 /), (/ 3, 2 /))
  y = reshape((/ (real(i, 8), i = 1, 8) /), (/ 2, 4 /))
  z = matmul(x, y)
  write (*, '(4f8.1)') transpose(z)
  write (*, '(3f8.1)') matmul(y(:, 2:3), transpose(x(1:3:2, :)))
  write (*, '(3f8.1)') matmul((/ 1d0, -1d0 /), y)
  write (*, '(4i4)') maxloc(a), minloc(a), maxloc(a, mask=a < 4)
  write (*, '(5i4)') maxloc(a, dim=1), minloc(a, dim=2, mask=a /= -4)
  write (*, '(5i8)') product(a + 5, dim=1), sum(a, dim=2, mask=m)
  write (*, '(9l2)') any(m, dim=1), all(m, dim=2)
  write (*, '(9i3)') count(m, dim=1), count(m, dim=2)
  write (*, "(6i4)") pa
  write (*, '(8i5)') dim(5, 3), dim(3, 5), sign(7, -2), sign(-7, 0), modulo(-7, 3), mod(-7, 3), &
                     modulo(7, -3), mod(7, -3)
  write (*, '(8i4)') nint(2.5d0), nint(-2.5d0), nint(3.5), ceiling(-1.5d0), floor(-1.5d0), &
                     int(-1.9d0), nint(0.49999997d0), ceiling(2.0000001)
  r8 = 3.0d9
  write (*, '(i12,i12)') int(r8, 8), nint(-r8, 8)
  s = '  hello wor '
  write (*, '(a,"|",a,"|",a,"|")') adjustr(s), adjustl(s), trim(s) // 'X'
  write (*, '(6i4)') scan(s, 'lo'), scan(s, 'lo', back=.true.), verify(s, ' he'), &
                     verify(s, ' ', back=.true.), index(s, 'o', back=.true.), index(s, 'wor')
  t = repeat('ab', 5)
  write (*, '(a,"|",i3,l2,l2)') t, len_trim(t), lge('abc', 'abd'), llt('Z', 'a')
  cs = (/ 'abc', 'b  ', ' c ', '   ' /)
  write (*, '(4i3,1x,4a)') len_trim(cs), adjustr(cs)
  write (*, '(a)') achar(iachar('a') + (/ (i, i = 0, 5) /))
  v = (/ (i * i, i = 1, 10) /)
  w = v(10:1:-2)
  write (*, "(6i5)") w, sum(v(::3))
  v(2:10) = v(1:9)
  write (*, '(10i4)') v
  write (*, '(3i4)') lbound(a(2:3, :)), ubound(a(:, 2:))
  write (*, '(4i4)') shape(spread(a(1, :), 1, 3)), size(a, 2), size(a(1:3:2, 2:5))
end program array_intrinsics_user
