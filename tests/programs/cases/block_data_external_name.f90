! A BLOCK DATA named in an EXTERNAL statement (the way to make the linker
! take its object): the name is defined by the block data's object, so the
! program links as a Win32 image too.
block data tables
  integer :: n
  real :: w(3)
  common /tab/ n, w
  data n /3/, w /0.5, 1.5, 2.5/
end block data

program uses_tables
  integer :: n
  real :: w(3)
  common /tab/ n, w
  external tables
  print '(i0,3f6.2)', n, w
end program
