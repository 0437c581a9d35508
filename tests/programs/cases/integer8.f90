! INTEGER(8) values: arithmetic, comparisons, DO loops, conversions and I/O.
program integer8
  integer(8) :: a, b, c, i, n, s, big
  integer :: k, j
  integer(8) :: v(5)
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
  ! against constants either side of the word boundary
  v(1) = -4294967296_8
  v(2) = -1_8
  v(3) = 0_8
  v(4) = 4294967296_8
  do j = 1, 4
    a = v(j)
    print *, a < 0_8, a <= -1_8, a >= 0_8, a > 0_8, a == 0_8, a /= -1_8, a > 4294967295_8, a < -4294967295_8
  end do
  a = 5000000000_8
  print *, a * 10_8, 10_8 * a, a * 2_8, a * 7_8, -7_8 / 2_8, a / (-3_8)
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
  do a = 4294967290_8, 4294967300_8, 3_8
    print *, a
  end do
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
  ! conversions of variables
  x = c
  d = c
  k = c
  print *, x, d, k
  a = -3_8
  x = a
  d = a
  print *, x, d
  k = -17
  a = k
  print *, a, a + k, k * a
  d = 1.0d15
  a = d
  x = 3.0e10
  c = x
  print *, a, c
  ! arrays and functions
  do j = 1, 5
    v(j) = j * 1000000000_8
  end do
  s = 0
  do j = 1, 5
    s = s + v(j)
  end do
  print *, s, v(5) / v(1)
  print *, twice(s), sum8(v, 5)
  a = c
  do while (a > 1_8)
    a = a / 1000_8
  end do
  print *, a
  ! input
  read *, a, b
  print *, a + b, a - b
  read '(I15, I6)', c, n
  print *, c * 2_8, n
contains
  integer(8) function twice(m)
    integer(8) :: m
    twice = 2_8 * m
  end function twice
  integer(8) function sum8(w, m)
    integer(8) :: w(*)
    integer :: m, i
    sum8 = 0
    do i = 1, m
      sum8 = sum8 + w(i)
    end do
  end function sum8
end program integer8
