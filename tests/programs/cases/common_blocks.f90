! COMMON blocks: one set by the main program, one initialised by BLOCK DATA.
program common_blocks
  integer :: n, m
  real :: x
  common /work/ n, x
  common /init/ m
  n = 3
  x = 0.5
  print *, n, x
  print *, m
end program common_blocks

block data setup
  integer :: m
  common /init/ m
  data m / 42 /
end block data setup
