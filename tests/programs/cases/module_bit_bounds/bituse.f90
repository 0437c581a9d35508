program pbituse
  use mpassbit
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /), b(3) = (/ 8, 2, 7 /)
  real :: x(4) = (/ 0.5, 1.5, -2.5, 3.25 /)
  print *, size(low(a)), size(low(b)), size(low(a(2:6:2)))
  print *, size(halved(a)), size(halved(b(3:1:-1))), size(odd(a)), size(odd(b))
  print *, size(mixed(a, 3)), size(mixed(b, 1)), size(setclr(a)), size(setclr(b))
  print *, lbound(scalars(a, 5)), ubound(scalars(a, 5)), shape(scalars(b, 2))
  print *, size(rounded(x, 2)), size(rounded(x(4:1:-1), 3)), size(rounded(x(1:0), 1))
  print *, size(front(a, 4)), size(front(b, 3)), size(front(a(2:), 1)), front(b, 2)
  print *, size(stepped(a, 5)), size(stepped(b, 3)), size(stepped(a(2:6:2), 3))
end program
