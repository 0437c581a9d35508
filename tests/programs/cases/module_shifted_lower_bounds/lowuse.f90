program plowuse
  use mlowbnd
  use mlowpass
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /)
  integer :: m(3, 4) = reshape((/ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 /), (/ 3, 4 /))
  character(len=2) :: w(4) = (/ 'ab', 'ac', 'ba', 'aa' /)
  character(len=5) :: t(3) = (/ 'ab   ', 'cde  ', 'f    ' /)
  print *, size(first(5, a)), size(first(-2, a(3:))), size(first(0, a(6:1:-2)))
  print *, lbound(pair(7, a)), size(pair(7, a)), size(pair(1, a(2:6:2)))
  print *, size(rest(1, a)), size(rest(-1, a(2:5))), size(rest(3, a(4:6)))
  print *, shape(grid(2, m)), shape(grid(-4, m(2:3, 2:4))), shape(grid(0, m(3:1:-1, :)))
  print *, size(letters(1, w)), size(letters(0, w(3:4))), size(letters(5, w(4:1:-1)))
  print *, len(shifted(4, a)), '[', shifted(4, a), ']', len(shifted(-1, a(3:))), shifted(0, a(5:1:-2))
  print *, len(trimmed(2, t)), '[', trimmed(2, t), ']', len(trimmed(0, t(3:1:-1))), '[', trimmed(7, t(2:)), ']'
  call show(2, a, 'xyzuvw')
  call show(0, a(4:), 'pqrstuv')
end program
