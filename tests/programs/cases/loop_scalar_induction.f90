! Loops whose induction variables feed other scalars: derived values, exit
! values, zero-trip loops, negative steps, DO WHILE, small and wide kinds.
program loop_scalar_induction
  implicit none
  integer :: i, k, n, m(400), s, j, t
  integer(8) :: i8, k8, s8
  integer(2) :: i2, k2, s2
  integer :: w(100)
  integer :: ke, le
  equivalence (ke, le)

  n = 25
  s = 0
  do i = 1, n
    k = i * 4
    s = s + k
  end do
  print '(a,6(1x,i0))', 'times four', s, i

  s = 0
  do i = 1, 10
    k = i + 5
    s = s + k
  end do
  print '(a,6(1x,i0))', 'plus five', s, i, k

  s = 0
  do i = 1, 100
    k = 10 - i
    s = s + k * 3
  end do
  print '(a,6(1x,i0))', 'ten minus', s, i

  n = 0
  s = 7
  do i = 1, n
    k = i * 4
    s = s + k
  end do
  print '(a,6(1x,i0))', 'zero trip', s, i

  n = -5
  s = 0
  do i = 3, n, 2
    k = i + 1
    s = s + k
  end do
  print '(a,6(1x,i0))', 'zero trip neg', s, i

  s = 0
  do i = 20, 1, -3
    k = i * 6
    s = s + k - i
  end do
  print '(a,6(1x,i0))', 'negative step', s, i

  s = 0
  i = 1
  do while (i < 100)
    k = i * 4
    s = s + k
    i = i + 3
  end do
  print '(a,6(1x,i0))', 'do while', s, i, k

  s = 0
  i = 50
  do while (i > 2)
    k = 7 - i
    s = s + k
    i = i - 4
  end do
  print '(a,6(1x,i0))', 'do while down', s, i, k

  s = 0
  i = 0
  do while (i <= 30)
    k = i + 5
    s = s + k
    i = i + 1
  end do
  print '(a,6(1x,i0))', 'do while exit value', s, i

  ! The bound changes inside the loop: the trip count is fixed at entry.
  n = 10
  s = 0
  do i = 1, n
    n = n - 1
    k = i * 2
    s = s + k
  end do
  print '(a,6(1x,i0))', 'bound changes', s, i, n

  s = 0
  i = 1
  n = 40
  do while (i < n)
    n = n - 1
    k = i * 3
    s = s + k
    i = i + 2
  end do
  print '(a,6(1x,i0))', 'while bound changes', s, i, n

  s8 = 0
  do i8 = 1_8, 3000000000_8, 100000000_8
    k8 = i8 * 4_8
    s8 = s8 + k8
  end do
  print '(a,6(1x,i0))', 'integer8', s8, i8

  s8 = 0
  i8 = 1_8
  do while (i8 < 4000000000_8)
    k8 = i8 * 3_8
    s8 = s8 + k8 / 1000_8
    i8 = i8 + 300000000_8
  end do
  print '(a,6(1x,i0))', 'integer8 while', s8, i8, k8

  s2 = 0
  do i2 = 1_2, 30_2
    k2 = i2 * 3_2
    s2 = s2 + k2
  end do
  print '(a,6(1x,i0))', 'integer2', s2, i2

  s2 = 0
  i2 = 1_2
  do while (i2 < 8000_2)
    k2 = i2 * 4_2
    s2 = s2 + k2 / 1000_2
    i2 = i2 + 1000_2
  end do
  print '(a,6(1x,i0))', 'integer2 while', s2, i2

  m = 0
  do i = 1, 99
    m(i * 4) = i
    m(i * 2 + 1) = m(i * 2 + 1) + i * 3
    m(3 * i - 2) = m(3 * i - 2) + 1
  end do
  print '(a,6(1x,i0))', 'subscripts', sum(m), m(4), m(8), m(396), m(199), m(295)

  w = 0
  do i = 10, 100, 10
    j = i / 10
    w(j) = i * 5 + 1
  end do
  print '(a,10(1x,i0))', 'strided', w(1:10)

  ! An update that is not an induction step: i = s - i.
  t = 0
  i = 1
  j = 0
  do while (j < 10)
    i = 11 - i
    k = i * 4
    t = t + k
    j = j + 1
  end do
  print '(a,6(1x,i0))', 'reflected', t, i, k

  ! Large products: 4 * i near the top of the range, no overflow.
  s = 0
  do i = 536870900, 536870910
    k = i * 4
    s = s + k / 1000000
  end do
  print '(a,6(1x,i0))', 'large', s, k

  s = 0
  i = 536870900
  do while (i < 536870911)
    k = i * 4
    s = s + k / 1000000
    i = i + 1
  end do
  print '(a,6(1x,i0))', 'large while', s, i
  ! A product stored through one name and read through another.
  s = 0
  do i = 1, 10
    ke = i * 4
    s = s + le
  end do
  print '(a,6(1x,i0))', 'equivalenced', s, ke

  ! The variable also steps inside an inner loop.
  s = 0
  i = 1
  do while (i < 50)
    k = i * 2
    s = s + k
    do j = 1, 2
      i = i + 1
    end do
    i = i + 1
  end do
  print '(a,6(1x,i0))', 'inner steps', s, i, k

  ! Nested loops: the outer variable's multiple in the inner body.
  s = 0
  do i = 1, 6
    do j = 1, 5
      k = i * 7
      t = j + 3
      s = s + k * t
    end do
  end do
  print '(a,6(1x,i0))', 'nested', s, i, j, k, t
end program loop_scalar_induction
