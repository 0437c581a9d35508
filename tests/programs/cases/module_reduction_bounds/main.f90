program p
  use mbarrops
  use mbpass
  implicit none
  character(len=5) :: t(3) = (/ 'ab   ', 'cde  ', '     ' /)
  integer :: a(4) = (/ 3, -1, 5, 0 /), k(5) = (/ -2, 4, -1, 3, 0 /)
  integer :: b(8)
  print *, size(pos(a)), pos(a)
  print *, size(rep((/1, 2/))), rep((/1, 2/))
  print *, size(cnt((/1, 5, 9/), 5)), lbound(cnt((/1, 5, 9/), 5))
  b = (/ 4, -4, 6, 0, 1, 2, -3, 8 /)
  print *, pos(b(1:7:2)), sum(pos(b(2:8:2)))
  print *, size(words(t)), words(t)
  print *, size(widest(t)), widest(t)
  print *, shape(spread2((/ 2, 3, 2 /), 2)), shape(spread2((/ 1, 1, 1 /), 1))
  print *, lbound(around(k)), ubound(around(k)), size(around(k(2:4)))
  print *, size(words(t(2:3))), size(rep(a(1:1)))
end program
