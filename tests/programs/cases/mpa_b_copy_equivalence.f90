! A variable whose EQUIVALENCE partner is written after a copy into it.
program copy_equivalence
  implicit none
  integer :: x, y, z, w
  integer :: e(2)
  real :: r, q
  integer :: ir
  equivalence (x, e(1))
  equivalence (r, ir)
  y = 5
  x = y
  e(1) = 7
  z = x + 1
  print *, z, x, e(1)
  y = 9
  x = y
  e(2) = 4
  w = x + e(2)
  print *, w
  q = 1.5
  r = q
  ir = 0
  print *, r, ir
end program
