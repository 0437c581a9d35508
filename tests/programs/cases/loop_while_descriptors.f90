! DO WHILE loops and DO loops without control, with inner counted loops,
! zero trips, negative steps, bounds changed in the loop and exits.
program loop_while_descriptors
  implicit none
  integer :: i, j, k, n, s, t
  integer :: a(20)
  real :: x
  do i = 1, 20
    a(i) = mod(i * 7, 11) - 5
  end do
  ! A DO WHILE that never runs.
  i = 5
  s = 0
  do while (i < 3)
    s = s + i
    i = i + 1
  end do
  print *, 'zero trip', i, s
  ! A DO WHILE going down, with an inner counted loop.
  i = 10
  s = 0
  do while (i > 0)
    do j = i, 1, -3
      s = s + a(j) * j
    end do
    i = i - 2
  end do
  print *, 'down', i, s
  ! The bound changes in the loop.
  n = 4
  i = 0
  k = 0
  do while (i < n)
    i = i + 1
    k = k + 4
    if (mod(i, 3) == 0) n = n + 1
  end do
  print *, 'moving bound', i, n, k
  ! A DO without control, left by EXIT at its end and skipped by CYCLE.
  i = 0
  s = 0
  do
    i = i + 1
    if (mod(i, 2) == 0) cycle
    s = s + a(i)
    if (i >= 15) exit
  end do
  print *, 'no control', i, s
  ! A DO without control left at its top, nested in a DO WHILE.
  t = 0
  j = 3
  do while (j <= 9)
    i = j
    do
      if (i > 12) exit
      t = t + a(i) - j
      i = i + j
    end do
    j = j + 2
  end do
  print *, 'nested', i, j, t
  ! A DO WHILE with a derived variable live after it and a REAL sum.
  i = 1
  k = 0
  x = 0.0
  do while (i <= 17)
    k = i * 3 + 1
    x = x + real(a(i)) * 0.5
    i = i + 2
  end do
  print '(a,2i5,f8.3)', 'derived', i, k, x
  ! A DO WHILE whose loop goes round no more after an EXIT in the middle.
  i = 20
  s = 0
  do while (i >= 1)
    if (a(i) == 0) exit
    s = s + a(i)
    i = i - 1
  end do
  print *, 'exit', i, s
  ! A labelled DO WHILE ended by CONTINUE.
  i = 1
  s = 0
  do 10 while (i <= 20)
    s = s + a(i)
    i = i + 3
10 continue
  print *, 'labelled', i, s
  ! A DO without control in a counted DO, cycling both loops.
  s = 0
  do j = 1, 5
    k = j
    do
      k = k + j
      if (k > 20) exit
      if (mod(k, 4) == 0) cycle
      s = s + k
    end do
    if (j == 3) cycle
    s = s + 100
  end do
  print *, 'inner no control', j, k, s
  ! A GO TO back to a label inside a DO WHILE body.
  i = 0
  s = 0
  do while (i < 10)
    i = i + 1
20  s = s + i
    if (s < 3 * i .and. mod(s, 2) == 1) goto 20
  end do
  print *, 'goto inside', i, s
end program
