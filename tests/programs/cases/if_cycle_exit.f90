program if_cycle_exit
  integer i, j, n
  n = 0
  do i = 1, 10
    if (i > 4) exit
    if (i == 2 .or. i == 4) cycle
    n = n + i
  end do
  print *, i, n
  outer: do i = 1, 3
    do j = 1, 3
      if (j == 2) cycle outer
      if (i == 3) exit outer
      n = n + 10 * i + j
    end do
  end do outer
  print *, i, j, n
  i = 0
  do while (.true.)
    i = i + 1
    if (i >= 5) exit
  end do
  print *, i
end program
