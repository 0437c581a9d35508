! Nests whose outer loop was unrolled by hand (step 4, one statement adding
! four neighbours) stay as written; a step of 3 or a body of two
! statements is interchanged. Checksums are exact.
program loop_outer_unrolled
  implicit none
  integer, parameter :: n = 40
  integer :: a(n, n), b(n, n), i, j
  do j = 1, n
    do i = 1, n
      a(i, j) = mod(i * 7 + j * 3, 23)
    end do
  end do
  b = 0
  do i = 1, n - 3, 4
    do j = 1, n
      b(i, j) = a(i, j) + a(i + 1, j) + a(i + 2, j) + a(i + 3, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'unrolled', sum(b), sum(b(:, 2) * (/ (i, i = 1, n) /))
  b = 0
  do i = 1, n - 2, 3
    do j = 1, n
      b(i, j) = a(i, j) + a(i + 1, j) + a(i + 2, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'step3', sum(b), sum(b(:, 3) * (/ (i, i = 1, n) /))
  b = 0
  do i = 1, n - 3, 4
    do j = 1, n
      b(i, j) = a(i, j) + a(i + 1, j)
      b(i + 1, j) = a(i + 2, j) + a(i + 3, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'two', sum(b), sum(b(:, 4) * (/ (i, i = 1, n) /))
  ! The unrolled form over its own array: each element from the ones before it.
  do i = 5, n - 3, 4
    do j = 2, n
      a(i, j) = a(i - 4, j - 1) + a(i - 3, j) + a(i - 2, j) + a(i - 1, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'carried', sum(a), sum(a(:, 5) * (/ (i, i = 1, n) /))
end program loop_outer_unrolled
