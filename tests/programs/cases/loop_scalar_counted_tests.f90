! Counted DO loops whose exit test can move to a derived variable: bodies
! with branches (so the loop is not unrolled), steps up and down, c - i,
! the DO variable live after the loop, nested loops.
program loop_scalar_counted_tests
  implicit none
  integer :: m(400), i, j, k, n, t
  real :: x(100)
  do i = 1, 100
    x(i) = real(mod(i * 7, 5)) - 2.0
  end do
  m = 0
  do i = 1, 100
    k = i * 4
    if (x(i) > 0) m(k) = i
  end do
  print *, sum(m), m(4), m(392)
  m = 0
  do i = 100, 1, -3
    k = i * 3 + 1
    if (x(i) < 0) m(k) = m(k) + i
  end do
  print *, sum(m), i
  m = 0
  do i = 1, 50
    k = 60 - i
    if (x(i) >= 0) then
      m(k) = 1
    else
      m(k + 100) = 2
    end if
  end do
  print *, sum(m), k, i
  t = 0
  do i = 2, 90, 2
    k = i + 7
    if (x(i) /= 0) t = t + k
  end do
  print *, t, i, k
  m = 0
  do j = 1, 5
    do i = 1, 20
      k = i * 2
      if (x(i + j) > -1.5) m(k + j) = m(k + j) + 1
    end do
  end do
  print *, sum(m), m(3), m(25), i, j
  n = 0
  do i = 1, 30
    k = 5 * i
    if (x(i) > 0) cycle
    n = n + k
  end do
  print *, n, i
end program
