program p
  use mbelem2
  implicit none
  character(len=6) :: t(3) = (/ 'one   ', 'three ', 'xy    ' /), g(2, 2)
  character(len=2) :: c2
  g = reshape((/ 'a     ', 'bcd   ', 'efghi ', 'j     ' /), (/ 2, 2 /))
  print *, len(pick(t, 1)), '[', pick(t, 1), ']', len(pick(t(3:1:-1), 0)), '[', pick(t(3:1:-1), 0), ']'
  print *, len(corner(g)), '[', corner(g), ']'
  call fill(t, c2)
  print *, '[', c2, ']'
end program
