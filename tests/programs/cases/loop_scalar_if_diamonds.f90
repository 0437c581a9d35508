! IF diamonds whose arms assign sums and moves, paired and unpaired, and one
! whose arm reads a variable it assigned (it stays a branch).
program dia
integer :: i, j, a, b, x, y, z, w
integer :: v(5) = (/ 3, -1, 7, 7, -20 /)
do i = 1, 5
do j = 1, 5
a = v(i); b = v(j); x = 100; y = 200; z = 300; w = 400
if (a < b) then
  x = a + 1
  y = b
  z = a - b
else
  x = b
  y = a - 1
  w = a + b
end if
print '(6i6)', i, j, x, y, z, w
if (a >= b) then
  x = a
else
  x = b
end if
if (a == b) then
  y = a + b
  z = x
else
  y = a - b
  z = y
end if
print '(3i6)', x, y, z
end do
end do
end
