program mvbits_elemental
  implicit none
  integer :: from(6), to(6), pos(6), grid(3,4), source(3,4), empty(0), none(0)
  integer(2) :: small(4)
  integer :: i, j
  from = (/ 15, 240, 255, 1, 2, 3 /)
  to = 0
  call mvbits(from, 0, 4, to, 4)
  write (*, '(a, 6i5)') ' scalars:', to
  pos = (/ 0, 1, 2, 3, 4, 5 /)
  to = 1
  call mvbits(from, pos, 2, to, pos)
  write (*, '(a, 6i5)') ' positions:', to
  to = 0
  call mvbits(7, 0, 3, to(2:6:2), 8)
  write (*, '(a, 6i5)') ' section:', to
  source = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  grid = 0
  call mvbits(source(2:3, 2:3), 0, 3, grid(2:3, 1:2), 1)
  write (*, '(a, 12i4)') ' rank 2:', ((grid(i, j), i = 1, 3), j = 1, 4)
  small = 0_2
  call mvbits(int((/ 1, 2, 3, 4 /), 2), 0_2, 2_2, small, 14_2)
  write (*, '(a, 4i7)') ' integer(2):', small
  call mvbits(empty, 0, 1, none, 0)
  write (*, '(a, i2)') ' empty:', size(none)
end program mvbits_elemental
