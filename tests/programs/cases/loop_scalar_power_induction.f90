! INTEGER powers of a loop index inside loops: counted loops from zero and
! from a positive start, zero trips, a negative base, wrapping values,
! exponents that start negative or step by two, three or five, a base
! changed in the loop, a DO WHILE and a power read after the loop.
program loop_scalar_power_induction
  implicit none
  integer :: i, n, m, k, s, t
  integer :: a(0:40)
  n = 12
  m = -3
  s = 0
  do i = 0, n
    a(i) = 3 ** i + m ** i
    s = s + a(i)
  end do
  print *, 'from zero', s, a(0), a(1), a(12)
  s = 0
  do i = 5, 9
    k = 2 ** i
    s = s + k
  end do
  print *, 'from five', s, k
  n = 0
  k = -7
  do i = 1, n
    k = m ** i
  end do
  print *, 'zero trip', k
  s = 0
  do i = 0, 40
    s = ieor(s, 7 ** i)
  end do
  print *, 'wrapping', s
  s = 0
  do i = -3, 3
    s = s + 2 ** i + (-1) ** i
  end do
  print *, 'negative exponents', s
  s = 0
  do i = 0, 10, 2
    s = s + 3 ** i
  end do
  print *, 'step two', s
  s = 0
  m = -5
  do i = 1, 25, 3
    s = ieor(s, m ** i)
  end do
  print *, 'step three', s
  s = 0
  do i = 0, 30, 5
    s = ieor(s, m ** i)
  end do
  print *, 'step five', s
  s = 0
  m = 2
  do i = 0, 6
    s = s + m ** i
    if (i == 3) m = 3
  end do
  print *, 'base changed', s
  s = 0
  do i = 10, 0, -1
    s = s + 2 ** i
  end do
  print *, 'downward', s
  i = 0
  s = 0
  do while (i < 9)
    t = 5 ** i
    s = s + mod(t, 1000)
    i = i + 1
  end do
  print *, 'do while', i, s, t
  m = 0
  s = 0
  do i = 0, 4
    s = s + m ** i
  end do
  print *, 'zero base', s
end program
