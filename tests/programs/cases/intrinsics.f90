! Intrinsic function references: inline conversions, arithmetic, bit and
! character-code forms, and calls of the run-time library's functions.
program intrinsics
  integer :: i, j, k, m
  integer(2) :: h
  real :: x, y, z
  double precision :: d, e
  character(len=5) :: s
  character :: c, c2, c3
  logical :: l
  integer, parameter :: two = 2
  i = -7; j = 3; k = 12; m = 4
  x = 2.5; y = -1.25; z = 2.0
  d = 0.5d0; e = -2.75d0
  h = -300
  s = 'hello'
  c = 'A'
  print *, abs(-5), mod(-7, 4), modulo(-7, 3), nint(2.5), int(-3.9d0), max(1, 7, 3), ishft(1, 4), iand(12, 10)
  print *, int(x), int(-x), nint(x), nint(-x), nint(e), int(e), int(y)
  print *, real(i), dble(j), float(k), abs(i), abs(y), abs(e), abs(h)
  print *, mod(i, j), mod(k, -5), mod(x, 1.0), mod(e, 1.0d0), amod(-7.5, 2.0)
  print *, max(i, j, k), min(i, j, k), max0(1, 2), min0(k, m), max(j, k)
  print *, sign(j, i), sign(i, j), isign(5, -1), sign(-4, 1)
  print *, max(x, y), min(x, y), max(y, x, 7.0), min(d, e), amax1(x, y), sign(x, y), sign(d, e)
  print *, iand(k, 10), ior(k, 3), ieor(k, 5), not(k), ishft(k, 2), ishft(k, -2), ishft(k, 32)
  print *, ishft(k, two), ibset(k, 0), ibclr(k, 2), btest(k, 3), btest(k, 0)
  l = btest(i, 31)
  c2 = char(66)
  c3 = achar(i + 74)
  print *, l, len(s), ichar(c), c2, c3
  print *, sin(x), cos(x), sin(0.0), cos(0.0)
  print *, atan(x), sqrt(x), exp(1.0), log(x), tan(0.5), atan2(1.0, 1.0)
  print *, floor(x), floor(y), ceiling(y), ceiling(x), modulo(i, j), modulo(k, -5)
  print *, aint(x), anint(x), anint(y), dprod(x, y), kind(x), kind(d)
  print *, dim(x, y), dim(y, x), dble(x) * 2
  print *, dim(i, j), dim(j, i), dim(-7_2, 3_2), dim(1.0d0, 0.25d0)
  print *, iachar('a'), achar(66), char(67), ichar('D'), aimag((1.0, 2.0))
  print *, index(s, 'l'), index(s, 'lo'), index(s, 'l', .true.), index(s, 'z'), index(s, s(4:5))
end program
