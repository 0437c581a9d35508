program main
  use mbshades
  use mbpalette, only: hue => color, tone, shade, deep => blue
  implicit none
  type(color) :: c
  type(hue) :: h(2)
  type(small) :: s
  c = green
  h = (/ red, deep /)
  s = top
  print '(A,4I4)', 'VALUES', c, h, shade
  print '(A,3I4)', 'KINDS', kind(c), kind(s), kind(h)
  print '(A,2I5)', 'SMALL', s, tiny
  print '(A,I4)', 'TWICE', twice(c) + tone(h(2))
end program
