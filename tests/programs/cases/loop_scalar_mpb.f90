! Shapes of MPB's late passes: shift chains, bit tests, invariant values in
! loops, strided sums, and the cases that must be left alone (an invariant
! division under a test, an INTEGER(8) stored and read back in halves).
program loop_scalar_mpb
  implicit none
  integer :: i, k, m, n, s, t, u, hits, misses
  integer :: a(40), b(40)
  integer(8) :: big
  integer(4) :: halves(2)
  equivalence (big, halves)

  n = 40
  do i = 1, n
    a(i) = 3 * i - 7
  end do

  ! Shift chains: one shift by 31; shifts totalling 32 or more are not combined.
  s = 0
  t = 0
  do i = 1, 5
    s = ieor(s, ishft(ishft(i, 20), 11))
    t = t + ishft(ishft(i + 2, 20), 12)
    u = ishft(ishft(i + 1, 3), 4)
    s = ieor(s, u)
  end do
  print '(a,3(1x,i0))', 'shifts', s, t

  ! Bit tests.
  hits = 0
  misses = 0
  do i = 1, n
    if (iand(a(i), 8) == 8) then
      hits = hits + 1
    else
      misses = misses + 1
    end if
    if (iand(a(i), 8) /= 0) hits = hits + 10
    if (iand(a(i), i) == 0) misses = misses + 100
  end do
  print '(a,3(1x,i0))', 'bits', hits, misses

  ! Invariant additions in a loop.
  k = 11
  m = 5
  do i = 1, n
    b(i) = (k + 5) + (m + 7) * i + (k + m)
  end do
  print '(a,3(1x,i0))', 'invariant', b(1), b(n), sum(b)

  ! Strided array sums.
  s = 0
  do i = 1, n - 2
    s = s + a(i) + a(i + 1) + a(i + 2)
  end do
  t = 0
  do i = 1, n / 2
    t = t + a(2 * i)
  end do
  print '(a,3(1x,i0))', 'sums', s, t

  ! An invariant division only where the divisor is not zero.
  s = 0
  do m = -2, 2
    do i = 1, 4
      if (m /= 0) s = s + (k * 7) / m * i + m * m + abs(m - 1)
    end do
  end do
  print '(a,3(1x,i0))', 'division', s

  ! An INTEGER(8) store read back as two INTEGER(4) halves.
  do i = 1, 3
    big = 8589934592_8 * i + 5
    print '(a,3(1x,i0))', 'halves', halves(1), halves(2)
  end do
end program loop_scalar_mpb
