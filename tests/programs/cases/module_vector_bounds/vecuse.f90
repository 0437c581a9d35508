program pvecuse
  use mvecbnd
  use mvecchr
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /), k(2) = (/ 6, 2 /)
  integer :: m(3, 2) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 3, 2 /))
  real :: x(4) = (/ 0.5, 1.5, 2.5, 3.5 /)
  character(len=2) :: w(3) = (/ 'ab', 'cd', 'ab' /)
  print *, size(f1(a, 3)), size(f1(a(2:6), 5)), size(f2(a, k)), size(f3(m, 2))
  print *, size(f4(x, 2)), size(f6(a)), size(f7(2, a)), size(f7(1, a(3:)))
  print *, size(f1((/ 2, 0, 5 /), 3)), size(f2(a(6:1:-1), k / 2)), size(f3(m(3:1:-1, :), 1))
  print *, size(g2(w, (/ 3, 2, 1 /))), size(g2(w(3:1:-1), (/ 2 /))), g2(w(2:2), (/ 1 /))
end program
