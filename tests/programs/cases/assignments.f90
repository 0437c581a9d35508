! Variables of each type assigned from each other.
program assignments
  real :: x, y
  real(8) :: d, e
  integer(8) :: k, l
  integer(2) :: h, g
  logical :: p, q
  character(len=4) :: s, t
  x = 2.5
  y = x
  d = -0.75d0
  e = d
  k = 123456789012_8
  l = k
  h = -7
  g = h
  p = .true.
  q = p
  s = 'wxyz'
  t = s
  print *, y, e
  print *, l, g
  print *, q, t
end program assignments
