! DO loops of run-time bounds whose trip count passes HUGE of the DO
! variable's kind (or whose span does), left by EXIT after a few trips;
! loops of no trips over such spans; large steps.
program do_huge_trip_counts
  implicit none
  integer :: a, b, i, n, m, s, trips
  integer(8) :: lo, hi, k, s8, t8
  call get4(a, b, n, m, s)
  ! step 1, more trips than huge
  trips = 0
  do i = a, b
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'u1', i, trips
  trips = 0
  do i = b, a, -1
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'd1', i, trips
  ! full range
  trips = 0
  do i = m, n
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'f1', i, trips
  trips = 0
  do i = n, m, -1
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'fd1', i, trips
  trips = 0
  do i = m, n, 2
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'f2', i, trips
  trips = 0
  do i = n, m, -2
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'fd2', i, trips
  trips = 0
  do i = a, b, 2
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'u2', i, trips
  ! zero trips with huge spans
  trips = 0
  do i = b, a
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z1', i, trips
  trips = 0
  do i = n, m
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z2', i, trips
  trips = 0
  do i = m, n, -1
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z3', i, trips
  trips = 0
  do i = n, m, 2
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z4', i, trips
  trips = 0
  do i = a, b, -2
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z5', i, trips
  ! steps -huge and large
  trips = 0
  do i = n, m, -huge(1)
    trips = trips + 1
  end do
  print '(a, 1x, i0)', 'h1', trips
  trips = 0
  do i = m, n, huge(1)
    trips = trips + 1
  end do
  print '(a, 1x, i0)', 'h2', trips
  trips = 0
  do i = 0, a + 1999999999 + 2000000000, 1000000000
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'g1', i, trips
  trips = 0
  k = 0
  do i = m, n, 1500000000
    trips = trips + 1
    k = k + i
  end do
  print '(a, 1x, i0, 1x, i0)', 'g2', k, trips
  ! run-time step
  trips = 0
  do i = a, b, s
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'r1', i, trips
  trips = 0
  do i = b, a, -s
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'r2', i, trips
  ! INTEGER(8)
  call get8(lo, hi, s8)
  t8 = 0
  do k = lo, hi, huge(k) / 7
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k1', k, t8
  t8 = 0
  do k = hi, lo, -(huge(k) / 7)
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k2', k, t8
  t8 = 0
  do k = -huge(k) - 1 + lo - lo, hi - hi + huge(k)
    t8 = t8 + 1
    if (t8 == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'k3', k, t8
  t8 = 0
  do k = lo, hi, s8
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k4', k, t8
  t8 = 0
  do k = hi, lo, -s8
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k5', k, t8
  t8 = 0
  do k = hi, lo
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k6', k, t8
  t8 = 0
  do k = lo, hi, 2
    t8 = t8 + 1
    if (t8 == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'k7', k, t8
  t8 = 0
  do k = huge(k) + s8 - s8, -huge(k) - 1 + s8 - s8, -huge(k) - 1 + s8 - s8
    t8 = t8 + 1
  end do
  print '(a, 1x, i0)', 'k8', t8
  t8 = 0
  do k = lo, hi, -s8
    t8 = t8 + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'k9', k, t8
  t8 = 0
  s8 = 0
  do k = -huge(k) - 1 + lo - lo, huge(k) + hi - hi, 5000000000000000000_8
    t8 = t8 + 1
    s8 = s8 + k / 1000000
  end do
  print '(a, 1x, i0, 1x, i0)', 'k10', s8, t8
contains
  subroutine get4(a, b, n, m, s)
    integer, intent(out) :: a, b, n, m, s
    a = -2000000000; b = 2000000000; n = huge(1); m = -huge(1) - 1; s = 1
  end subroutine
  subroutine get8(lo, hi, s8)
    integer(8), intent(out) :: lo, hi, s8
    lo = -huge(lo) / 2; hi = huge(hi) / 2; s8 = huge(s8) / 7
  end subroutine
end program do_huge_trip_counts
