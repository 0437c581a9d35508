! Under -Hs with -He a section out of range in an array constructor item is
! still reported, once, whether the constructor is counted for SIZE, printed
! or assigned; items of conforming operands pass.
program constructor_checks_with_shapes
  implicit none
  integer :: n, m(4, 2), w(2), a(4), b(2)
  m(:, 1) = 7
  m(:, 2) = 8
  a = 1
  b = 2
  n = 5
  print '(i3)', size((/ m(4:n, 1) /))
  print '(9i3)', (/ m(4:n, 1) /)
  w = (/ m(4:n, 1) /)
  print '(9i3)', w
  n = 2
  w = (/ a(1:n) + b /)
  print '(9i3)', w
  print '(i3)', size((/ a(1:n) * b, 5 /))
end program
