! EQUIVALENCE classes: array elements and scalars sharing storage, one class
! initialised by DATA, one extending a COMMON block.
program equivalence
  integer :: a(4), b(2), c
  integer :: p, q(3)
  integer :: n1, n2
  common /blk/ n1
  equivalence (a(3), b(1))
  equivalence (c, a(2))
  equivalence (n1, q(1)), (p, q(2))
  data a / 1, 2, 3, 4 /
  print *, b, c
  n1 = 8
  p = 9
  print *, q
end program equivalence
