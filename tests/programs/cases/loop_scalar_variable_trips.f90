! Counted DO loops with branches whose trip count is known at run time
! only, through MIN, MOD and IAND: zero-trip counts, steps up and down,
! starts read in, the DO variable live after the loop, nested loops and
! INTEGER(2)/INTEGER(8) DO variables near the ends of their kinds.
program loop_scalar_variable_trips
  implicit none
  integer :: m(0:1200), i, j, k, n, p, q, t, r, v
  real :: x(0:300)
  integer(2) :: i2, k2, n2, h2
  integer(8) :: i8, k8, n8, s8, h8
  do i = 0, 300
    x(i) = real(mod(i * 7, 5)) - 2.0
  end do
  do r = 1, 4
    read (*, *) p, q, v, h2
    m = 0
    n = min(p, 250)
    do i = 1, n
      k = i * 4
      if (x(i) > 0) m(k) = i
    end do
    print *, 'min up', n, sum(m), i
    t = 0
    n = mod(q, 60)
    do i = 1, n, 3
      k = i * 2 + 1
      if (x(i) /= 0) t = t + k
    end do
    print *, 'mod step 3', n, t, i
    t = 0
    n = iand(q, 127)
    do i = 5, n
      k = 300 - i
      if (x(i) < 0) then
        t = t + k
      else
        t = t - 1
      end if
    end do
    print *, 'iand c - i', n, t, i
    t = 0
    j = min(max(v, -20), 20)
    n = min(p, 100)
    do i = j, n
      k = i + 9
      if (x(k) > -1.5) t = t + k
    end do
    print *, 'start read in', j, n, t, i
    t = 0
    n = min(q, 80)
    do i = n, 1, -1
      k = i * 3
      if (x(i) > 0) t = t + k
    end do
    print *, 'down', n, t, i
    t = 0
    j = min(max(v, -20), 20)
    n = max(min(p, 100), -50)
    do i = j, n, 2
      k = i * 3 + 70
      if (x(k) > -1.5) t = t + k
    end do
    print *, 'bounded start', j, n, t, i
    t = 0
    n = max(min(q, 80), -3)
    do i = n, 1, -2
      k = 200 - i
      if (x(i) > 0) t = t + k
    end do
    print *, 'bounded down', n, t, i
    m = 0
    do j = 1, 3
      n = min(p, 30) + j
      do i = 1, n
        k = i * 5 + j
        if (x(i) >= 0) m(k) = m(k) + 1
      end do
    end do
    print *, 'nested', sum(m), i, j
    t = 0
    n2 = min(h2, 30_2)
    do i2 = 1_2, n2
      k2 = i2 * 4_2
      if (x(i2) > 0) t = t + k2
    end do
    print *, 'kind 2', n2, t, i2
    t = 0
    do i2 = h2 - 8_2, h2 - 1_2
      k2 = i2 - 5_2
      if (mod(k2, 3_2) == 0) t = t + 1
    end do
    print *, 'kind 2 top', t, i2 - h2
    s8 = 0
    n8 = min(int(p, 8), 200_8)
    do i8 = 1_8, n8
      k8 = i8 * 6_8
      if (x(i8) < 0) s8 = s8 + k8
    end do
    print *, 'kind 8', n8, s8, i8
    s8 = 0
    h8 = huge(h8) - int(mod(abs(q), 5), 8)
    do i8 = h8 - 10_8, h8 - 1_8
      k8 = i8 - 7_8
      if (mod(k8, 4_8) /= 0) s8 = s8 + 1
    end do
    print *, 'kind 8 top', s8, huge(h8) - i8
  end do
end program
