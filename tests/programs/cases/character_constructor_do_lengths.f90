! CHARACTER array constructors whose implied DOs give values of another
! length than the other values: refused, as plain values are.
program char_do_lengths
  implicit none
  character(len=3) :: v = 'abc'
  character(len=1) :: w = 'x'
  integer :: i, j
  print *, (/ w, (v, i = 1, 2) /)
  print *, (/ (v, i = 1, 2), w /)
  print *, (/ ((v, j = 1, 2), i = 1, 2), 'pq' /)
  print *, (/ (v, i = 1, 2), 'xyz', (w // 'yz', i = 1, 2) /)
end program char_do_lengths
