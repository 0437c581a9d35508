! INTEGER(8) values: arithmetic, comparisons, DO loops, conversions and I/O.
program integer8
  integer(8) :: a, b, c, i, n, s, big
  integer :: k
  real :: x
  real(8) :: d
  a = 2_8**40
  b = 123456789_8
  c = a + b
  print *, a, b, c
  print *, a - b, b * 1000_8, a / b, -a
  print *, c / (-7_8), -c / 7_8, (a + 1_8) * 3_8
  big = 9223372036854775807_8
  print *, big, -big - 1_8
  ! comparisons
  print *, a > b, a < b, a == 2_8**40, a /= c, b <= b, c >= a
  if (a > b .and. -a < b) print *, 'ordered'
  ! DO loops with INTEGER(8) variables and bounds
  s = 0
  n = 10_8
  do i = 1_8, n
    s = s + i * i
  end do
  print *, s, i
  s = 0
  do i = a + 5_8, a, -2_8
    s = s + (i - a)
  end do
  print *, s
  ! conversions
  k = 7
  b = k
  k = c - a
  print *, b, k
  x = 12345.75
  a = x
  d = -98765432101.5d0
  b = d
  print *, a, b
  d = 2_8**40 + 1_8
  x = 2_8**20
  print *, d, x
  d = -big
  print *, d
  ! formatted output
  write (*, '(I20)') c
  write (*, '(I0, 1X, I12, 1X, I5)') c, -b, 12_8
  write (*, '(2I12)') 2_8**31, -2_8**31
  write (*, '(I8)') 2_8**40
  ! input
  read *, a, b
  print *, a + b, a - b
  read '(I15, I6)', c, n
  print *, c * 2_8, n
end program integer8
