program psecuse
  use msecbnd
  use mrealbnd
  use mpassbnd
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /), b(4) = (/ -3, 7, 2, -8 /)
  integer :: m(3, 4) = reshape((/ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 /), (/ 3, 4 /))
  real :: x(5) = (/ 0.25, 0.75, 1.5, 0.5, 2.0 /)
  double precision :: d(5) = (/ -2.0d0, 1.0d0, -0.5d0, 0.3d0, 3.0d0 /)
  character(len=4) :: w(5) = (/ 'abcd', 'bcda', 'axe ', 'aa  ', 'zb  ' /)
  print *, size(tail(a)), size(tail(a(1:6:2))), size(tail(a(6:1:-1))), size(tail(a(1:1)))
  print *, shape(strided(a, 2)), shape(strided(a(2:5), 1)), size(strided(a(6:3:-1), 0))
  print *, lbound(column(m, 2)), ubound(column(m, 3)), size(column(m(:, 2:3), 1)), size(column(m(3:1:-2, :), 4))
  print *, size(fixed(a)), size(fixed((/ 0, 2, 0, 3, 0, 4 /)))
  print *, size(above(x)), size(above(x(5:1:-2))), size(above(x(1:0))), above(x(2:2))
  print *, size(within(d, 1.0)), size(within(d(5:1:-1), 2.0)), size(within(d(1:3), 0.1))
  print *, size(odd(a)), size(odd(a(2:6:2))), size(odd(b))
  print *, size(wrapped(b, 5)), size(wrapped(a(3:5), 4)), size(wrapped(b, -3))
  print *, size(clipped(a, 2, 4)), size(clipped(b, -1, 3)), size(clipped(a(5:), 0, 6))
  print *, size(paired(a(1:4), b)), size(paired(b, b)), size(paired(a(6:3:-1), b(4:1:-1)))
  print *, shape(rounded(x, b, 2)), shape(rounded(x(5:1:-2), a(2:5), -1)), shape(rounded(x(1:0), b(4:1:-1), 0))
  print *, size(initials(w)), size(initials(w(2:5:2))), initials(w(4:4))
  print *, size(middles(w, 'a', 2)), size(middles(w(5:1:-1), 'c', 1)), size(middles(w, ' ', 4))
end program
