! FORALL statements and constructs: a mask, an overlap through a
! temporary, two indexes, run-time and empty ranges.
program p
  integer a(6), m(3, 3), i, j, n, k
  real x(5), y(5)
  do i = 1, 6
    a(i) = i
  end do
  forall (i = 2:6, mod(i, 2) == 0) a(i) = a(i-1) + 100
  print '(6i5)', a
  forall (i = 2:6) a(i) = a(i-1)
  print '(6i5)', a
  do j = 1, 3
    do i = 1, 3
      m(i, j) = 10*i + j
    end do
  end do
  forall (i = 1:3, j = 1:3) m(i, j) = m(j, i)
  print '(9i4)', m
  ! Empty ranges leave the array as it was.
  do k = 1, 2
    n = 3*k - 3
    if (k == 2) n = -3
    forall (i = 1:n) a(i) = a(i+1) + 1000
    forall (i = 1:n) a(i) = -a(i)
    print '(6i5)', a
  end do
  ! A run-time range and stride; the mask is evaluated before any assignment.
  n = 5
  forall (i = 1:n:2) a(i) = a(i+1) * 2
  print '(6i5)', a
  forall (i = 1:n) x(i) = real(i) / 2.0
  ! A construct of two assignments: the second sees the first one's values.
  forall (i = 1:n)
    y(i) = x(i) + 1.0
    x(i) = y(n + 1 - i) * 10.0
  end forall
  print '(5f8.2)', y
  print '(5f8.2)', x
  forall (i = 1:n, x(i) > 30.0) y(i) = 0.0
  print '(5f8.2)', y
end
