program pmixedlen
  use mmixedpass
  implicit none
  type(pair) :: g = pair(2, 3)
  type(holder) :: h
  integer :: k(3) = (/ 4, 5, 6 /), k2(2, 2) = reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /))
  character(len=4) :: w(3) = (/ 'ab  ', 'cde ', '    ' /)
  h%p = pair(1, 2)
  print *, size(lenelem('abc', k)), size(lenelem('', k)), size(lenelem('abcdef'(2:4), k(3:1:-1)))
  print *, size(trimcomp('ab  ', g)), size(trimcomp('abcdef', pair(6, 0))), size(trimcomp(' ', pair(-1, 1)))
  print *, shape(maxelem('abcdefg', k)), shape(maxelem('a', (/ 9, 1, 3, 2 /))), shape(maxelem('ab', k(3:1:-2)))
  print *, size(nested(w, h, k2)), size(nested(w(1:3:2), h, k2(:, 2:1:-1))), size(nested(w(3:3), holder(pair(4, 0)), k2))
end program
