program pelemwise
  use melemwise
  use mcompass
  implicit none
  integer :: a(6) = (/ 3, -5, 2, 0, -1, 4 /)
  integer :: m(2, 3) = reshape((/ 1, -2, 3, 0, 2, -1 /), (/ 2, 3 /))
  character(len=10) :: w(5) = (/ 'abcdefghij', '          ', 'c         ', 'abcdefghij', 'b         ' /)
  real :: x(5) = (/ 0.5, 2.5, 7.0, -1.0, 3.0 /), y(5) = (/ 0.0, 4.0, 3.0, -3.0, 1.0 /)
  print *, size(widest(a)), size(widest(a(1:6:2))), size(widest(a(6:1:-1)))
  print *, size(squares(a(1:3))), size(squares(a(2:6:2))), squares(a(3:3))
  print *, size(apart((/ 1, 2, 3 /), (/ 3, 2, 1 /))), size(apart(a(1:5:2), a(2:6:2)))
  print *, shape(shifted(m, 1)), shape(shifted(m(:, 2:3), -2)), shape(shifted(m(2:1, :), 0))
  print *, size(near(a(1:4), 2)), size(near(a(3:6), -1)), near(a(1:4), 0)
  print *, size(filled(w)), len(filled(w)), '[', filled(w(2:3)), ']'
  print *, size(later(w, 'b')), size(later(w(2:5:3), 'abcdefghij')), size(later(w(1:0), 'a'))
  print *, size(above(x, 2)), size(above(x(5:1:-2), 0)), above(x(3:3), 6)
  print *, size(wider(x, y, 1)), size(wider(x(2:3), y(1:2), 0))
end program
