! INTEGER, REAL(4), REAL(8), LOGICAL and CHARACTER variables combined by the
! arithmetic, relational and logical operators, with conversions between
! kinds, printed list-directed.
program arithmetic
  integer :: i, j, k
  real :: x, y
  real(8) :: d, e
  logical :: p, q, r
  character(len=6) :: c
  i = 17
  j = 5
  print *, i + j, i - j, i * j, i / j, -i / j
  k = i / j
  print *, k, i - k * j, (i + 1) / (j - 2)
  print *, 2**10, j**3, (-2)**3, j**0
  x = 1.5
  y = 4.0
  print *, x + y, x - y, x * y, y / x
  print *, x**2, y**0.5, x**j
  d = 2.25d0
  e = 3.0d0
  print *, d + e, d * e, e / d
  print *, d**0.5d0, e**2, d**2.0d0
  e = i * d
  print *, e
  d = x
  print *, d
  x = i
  print *, x, i + x, j * d
  p = i > j
  q = x <= y
  print *, p, q, i == 17, i /= 17, j >= 5, j < 5
  print *, d == 1.5d0, x /= y
  r = p .and. q
  print *, r, p .or. q, .not. p, p .eqv. q, p .neqv. q
  print *, .not. (p .and. .not. q) .or. r
  c = 'abc'
  print *, c, i
end program arithmetic
