! A DO WHILE with an EXIT as the last statement of an outer loop: the EXIT's
! branch and the inner loop's test both go back to the outer loop's top.
program do_while_exit_nested
  implicit none
  integer :: k, j, m, i, n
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
  print '(a, 2i5)', 'plain', k, m
end program do_while_exit_nested
