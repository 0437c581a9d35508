! SCAN and VERIFY take CHARACTER strings, with and without BACK=, and LGE,
! LGT, LLE and LLT CHARACTER operands: numeric or LOGICAL ones are refused
! (2206). SCAN and VERIFY of them stopped FE3 with internal error 3001; LGE
! and the others of REAL or COMPLEX ones called the ACOS of their group.
program character_argument_types
  implicit none
  real :: x, y
  integer :: i, j
  logical :: l, m
  complex :: z
  x = 1.0; y = 2.0; i = 1; j = 2; l = .true.; m = .false.; z = (1.0, 0.0)
  print *, scan(x, y)
  print *, verify(x, y, back=.true.)
  print *, scan(i, j, .true.)
  print *, verify(l, m)
  print *, lge(x, y)
  print *, lgt(2.5d0, 1d0)
  print *, lle(z, z)
  print *, llt('a', x)
  print *, scan('abc', 'c'), verify('abc', 'a', back=.true.), lge('b', 'a')
end program character_argument_types
