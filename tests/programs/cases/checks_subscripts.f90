! Subscript and substring checks (-Hs): each out-of-range reference is
! reported with its line and the run goes on; the storage after each
! checked entity is the next member of its COMMON block.
program checks_subscripts
  implicit none
  real :: a(3), pad(2)
  character(len=3) :: c, d
  real :: z(1:0), after(1)
  common /r/ a, pad
  common /s/ c, d
  common /t/ z, after
  integer :: i, j, k
  a = (/ 1.0, 2.0, 3.0 /)
  pad = 9.0
  c = 'abc'
  d = 'xyz'
  after = 7.0
  i = 4
  j = 5
  print *, a(i)
  print *, '[', c(2:j), ']'
  i = 3
  j = 2
  print *, '[', c(i:j), ']'
  print *, a(i), c(2:i)
  i = 1
  print *, z(i)
  j = 4
  print *, a(i:j)
  k = -1
  print *, a(3:i:k)
end program checks_subscripts
