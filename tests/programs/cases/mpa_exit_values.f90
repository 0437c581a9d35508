! Values of DO variables and other stepped variables read after the loop.
subroutine counted(r)
  integer r(2), i, k
  k = 0
  do i = 1, 10
    k = k + 2
  end do
  r(1) = i
  r(2) = k
end

subroutine zero_trip(r)
  integer r(2), i, k, m
  k = 7
  m = 1
  do i = 5, m
    k = k + 1
  end do
  r(1) = i
  r(2) = k
end

subroutine left_by_exit(r)
  integer r(2), i, k
  k = 0
  do i = 1, 10
    k = k + 3
    if (i == 4) exit
  end do
  r(1) = i
  r(2) = k
end

subroutine left_by_goto(r)
  integer r(2), i, k
  k = 1
  do i = 1, 10
    k = k * 2
    if (k > 40) goto 20
  end do
  k = -1
20 r(1) = i
  r(2) = k
end

subroutine nested(r)
  integer r(4), i, j, m, n
  m = 0
  n = 0
  do i = 1, 3
    do j = 1, 4
      m = m + 1
    end do
    n = n + j
  end do
  r(1) = i
  r(2) = j
  r(3) = m
  r(4) = n
end

subroutine down(r)
  integer r(2), i, k
  k = 100
  do i = 10, 1, -3
    k = k - 5
  end do
  r(1) = i
  r(2) = k
end

subroutine long_steps(r)
  integer(8) r(2), k
  integer(2) i
  k = 1
  do i = 1, 6
    k = k + 3000000000_8
  end do
  r(1) = i
  r(2) = k
end

subroutine bounded_by_argument(n, r)
  integer n, r(2), i, k
  k = 0
  do i = 1, n
    k = k + 4
  end do
  r(1) = i
  r(2) = k
end

subroutine bump(k)
  integer k
  k = k + 100
end

subroutine changed_by_call(r)
  integer r(2), i, k
  k = 0
  do i = 1, 3
    k = k + 1
    call bump(k)
  end do
  r(1) = i
  r(2) = k
end

subroutine while_loop(r)
  integer r(2), i, k
  i = 0
  k = 5
  do while (i < 7)
    i = i + 2
    k = k + 1
  end do
  r(1) = i
  r(2) = k
end

subroutine tested_below(r)
  integer r(4), i, k, j, m
  i = 0
  k = 0
10 k = k + 2
  i = i + 1
  if (i < 10) goto 10
  j = 1
  m = 0
30 m = m - 1
  j = j + 3
  if (j <= 10) goto 30
  r(1) = i
  r(2) = k
  r(3) = j
  r(4) = m
end

subroutine tested_below_down(r)
  integer r(2), i, k
  i = 20
  k = 0
40 i = i - 4
  k = k + 1
  if (i >= 3) goto 40
  r(1) = i
  r(2) = k
end

subroutine goto_inside(r)
  integer r(2), i, k, m
  k = 0
  do i = 1, 4
    m = 0
7   k = k + 1
    m = m + 1
    if (m < 3) goto 7
  end do
  r(1) = i
  r(2) = k
end

program exit_values
  integer r(4)
  integer(8) q(2)
  r = 0
  call counted(r)
  write (*, '(a, 4i13)') 'counted', r(1:2)
  call zero_trip(r)
  write (*, '(a, 4i13)') 'zero trip', r(1:2)
  call left_by_exit(r)
  write (*, '(a, 4i13)') 'exit', r(1:2)
  call left_by_goto(r)
  write (*, '(a, 4i13)') 'goto', r(1:2)
  call nested(r)
  write (*, '(a, 4i13)') 'nested', r
  call down(r)
  write (*, '(a, 4i13)') 'down', r(1:2)
  call long_steps(q)
  write (*, '(a, 2i13)') 'integer(8)', q
  call bounded_by_argument(6, r)
  write (*, '(a, 4i13)') 'argument', r(1:2)
  call bounded_by_argument(0, r)
  write (*, '(a, 4i13)') 'argument 0', r(1:2)
  call changed_by_call(r)
  write (*, '(a, 4i13)') 'call', r(1:2)
  call while_loop(r)
  write (*, '(a, 4i13)') 'while', r(1:2)
  call tested_below(r)
  write (*, '(a, 4i13)') 'below', r
  call tested_below_down(r)
  write (*, '(a, 4i13)') 'below down', r(1:2)
  call goto_inside(r)
  write (*, '(a, 4i13)') 'goto inside', r(1:2)
end
