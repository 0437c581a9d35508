! Perfect two-loop nests for the loop interchange of -Kloop: the first
! subscript's loop outermost, already in order, a dependence "+ -", an
! EQUIVALENCE pair, a dependence "0 +" and a reduction; the last values of
! the DO variables too. Checksums are exact.
program loop_interchange
  implicit none
  integer, parameter :: n = 40
  integer :: a(n, n), b(n, n), c(n, n), e(n, n), f(n, n)
  equivalence (e, f)
  integer :: i, j, s
  do i = 1, n
    do j = 1, n
      a(i, j) = i + 3 * j
    end do
  end do
  do i = 1, n
    do j = 1, n
      a(i, j) = a(i, j) + 1
    end do
  end do
  do j = 1, n
    do i = 1, n
      b(i, j) = 2 * a(i, j) - j
    end do
  end do
  c = 0
  do i = 1, n
    do j = 1, n
      c(i, j) = mod(i * j, 7)
    end do
  end do
  do i = 2, n
    do j = 1, n - 1
      c(i, j) = c(i - 1, j + 1) + c(i, j)
    end do
  end do
  e = 0
  do i = 1, n
    do j = 1, n
      e(i, j) = i - j
    end do
  end do
  do i = 1, n
    do j = 2, n
      f(i, j) = f(i, j - 1) + e(i, j)
    end do
  end do
  do i = 1, n
    do j = 2, n
      b(i, j) = b(i, j - 1) + mod(b(i, j), 5)
    end do
  end do
  s = 0
  do i = 1, n
    do j = 1, n
      s = s + a(i, j) * j
    end do
  end do
  print '(a, i0, 1x, i0)', 'a: ', sum(a), sum(a * spread((/ (i, i = 1, n) /), 1, n))
  print '(a, i0, 1x, i0)', 'b: ', sum(b), b(n, n)
  print '(a, i0, 1x, i0)', 'c: ', sum(c), sum(c(:, 1) * (/ (i, i = 1, n) /))
  print '(a, i0, 1x, i0)', 'e: ', sum(e), e(n, n)
  print '(a, i0, 1x, i0, 1x, i0)', 's: ', s, i, j
end program
