@OPTIONS AUTODBL(01030)
! AUTODBL(01030) widens the INTEGER members of COMMON blocks, the INTEGER
! dummies and the entities and constants a CALL passes: the block is laid
! out again (i 8 bytes, x 4, j 8, a 16). A unit compiled without the
! option sees the new layout through an INTEGER(4) array.
program autodbl_common_relayout
  implicit none
  integer i, j, a(2), n
  real x
  common /c/ i, x, j, a
  i = 5000000000_8
  x = 1.5
  j = -2
  a = (/ 3, 4 /)
  print '(4i3)', kind(i), kind(j), kind(a), kind(x)
  call show
  n = 6
  call twice(n, 21)
  print '(i3)', kind(n)
end program

@OPTIONS AUTODBL(01030)
subroutine twice(n, m)
  implicit none
  integer n, m
  print '(2i3, i6)', kind(n), kind(m), 2 * n * m
end subroutine

subroutine show
  implicit none
  integer m(9)
  common /c/ m
  print '(3i12)', m(1:3)
  print '(3i12)', m(4:6)
  print '(3i12)', m(7:9)
end subroutine
