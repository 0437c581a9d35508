! Loops whose exit test compares the induction variable with a bound read
! at run time, through MIN, MAX, MOD and IAND, narrow and wide kinds, up
! and down, zero-trip, bounds changed inside the loop and near HUGE, for
! several sets of values read in.
program loop_scalar_variable_bounds
  implicit none
  integer :: a(0:2000), i, j, k, m, n, p, q, t, r
  integer(2) :: i2, n2, k2, h2
  integer(8) :: i8, n8, k8, s8
  do r = 1, 4
  read (*, *) m, p, q, h2
  a = 0
  n = min(m, 300)
  i = 1
  do while (i <= n)
    k = i * 4
    a(k) = a(k) + i
    i = i + 1
  end do
  print *, 'min up', sum(a), i, k
  k = -1
  n = min(p, 300)
  i = 1
  do while (i <= n)
    k = i * 4
    i = i + 1
  end do
  print *, 'zero trip', i, k
  n = mod(q, 50)
  i = 1
  t = 0
  do while (i < n)
    k = i + 7
    t = t + k
    i = i + 1
  end do
  print *, 'mod', n, t, i, k
  n = max(min(q, 200), -5)
  i = 100
  t = 0
  do while (i >= n)
    k = 10 - i
    t = t + k
    i = i - 3
  end do
  print *, 'down', n, t, i, k
  n = min(m, 50)
  i = 1
  t = 0
  do while (i <= n)
    k = i * 2
    t = t + k
    if (i == 10) n = 20
    i = i + 1
  end do
  print *, 'changed', n, t, i, k
  a = 0
  do j = 1, 3
    n = min(q + j, 40)
    i = j
    do while (i <= n)
      k = 3 * i + j
      a(k) = a(k) + 1
      i = i + 2
    end do
  end do
  print *, 'nested', sum(a), a(10), i, k
  n2 = min(h2, 100_2)
  i2 = 1
  t = 0
  do while (i2 <= n2)
    k2 = i2 * 3_2
    t = t + k2
    i2 = i2 + 1_2
  end do
  print *, 'kind 2', n2, t, i2, k2
  n8 = min(int(m, 8), 1000_8)
  i8 = 1
  s8 = 0
  do while (i8 <= n8)
    k8 = i8 * 5_8
    s8 = s8 + k8
    i8 = i8 + 1
  end do
  print *, 'kind 8', n8, s8, i8, k8
  n = iand(q, 63)
  i = 0
  t = 0
10 if (i >= n) goto 20
  k = i + 100
  t = t + k
  i = i + 1
  goto 10
20 print *, 'iand goto', n, t, i, k
  n = m
  i = m - 10
  t = 0
  do while (i < n)
    k = i - 3
    t = t + mod(k, 7)
    i = i + 1
  end do
  print *, 'near huge', t, i - m, k
  n = p
  i = p + 10
  t = 0
  do while (i > n)
    k = i + 3
    t = t + mod(k, 7)
    i = i - 1
  end do
  print *, 'near -huge', t, i - p, k
  t = 0
  do i = m - 4, m - 1
    k = i - 1
    if (mod(k, 2) == 0) t = t + 1
  end do
  print *, 'do to huge', t, k
  t = 0
  do i = q, 1, -2
    k = i * 3
    if (mod(k, 4) == 1) t = t + k
  end do
  print *, 'do down', t, i, k
  t = 0
  k = -7
  do i = 1, p
    k = i * 2
    t = t + k
  end do
  print *, 'do zero trip', t, i, k
  t = 0
  do i2 = h2 - 6_2, h2 - 1_2, 2_2
    k2 = i2 - 10_2
    if (mod(k2, 3_2) /= 0) t = t + 1
  end do
  print *, 'do kind 2', t, i2, k2
  s8 = 0
  n8 = huge(n8)
  do i8 = n8 - 2, n8 - 20, -4
    k8 = i8 - 100
    if (mod(k8, 3_8) /= 1) s8 = s8 + mod(k8, 1000_8)
  end do
  print *, 'do kind 8', s8, n8 - i8, n8 - k8
  end do
end program
