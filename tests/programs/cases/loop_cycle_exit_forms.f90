! EXIT and CYCLE in DO loops whose CYCLE target is the END DO's jump back.
program loop_cycle_exit_forms
  implicit none
  integer :: k, n, i, j, m, total
  ! A DO without control: EXIT, then a CYCLE before the last statement.
  k = 0
  n = 0
  do
    k = k + 1
    if (k > 9) exit
    if (k > 5) cycle
    n = n + 1
  end do
  print '(a, 2i4)', 'plain', k, n
  ! The last statement an inner DO WHILE with its own EXIT.
  k = 0
  m = 0
  do
    k = k + 1
    if (k > 4) exit
    j = 0
    do while (j < 10)
      j = j + 1
      if (j == k + 2) exit
      m = m + j
    end do
  end do
  print '(a, 2i4)', 'inner', k, m
  ! A counted DO with CYCLE and EXIT.
  total = 0
  do i = 1, 20
    if (mod(i, 3) == 0) cycle
    if (i > 16) exit
    total = total + i
  end do
  print '(a, 2i4)', 'counted', i, total
  ! Nested loops: CYCLE of the outer loop by its name.
  total = 0
  outer: do i = 1, 5
    do j = 1, 5
      if (j > i) cycle outer
      if (i == 4) exit outer
      total = total + i * j
    end do
  end do outer
  print '(a, 2i4)', 'named', i, total
end program loop_cycle_exit_forms
