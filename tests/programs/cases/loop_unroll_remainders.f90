! Unrolled loops whose trip count leaves two or three iterations after the
! rounds: the rest runs as a loop of one copy of the body. Sums split into
! partial sums, the DO variable after the loop and a step of 3 keep their
! values.
program loop_unroll_remainders
  implicit none
  integer :: a(40), i, k, s, m
  real :: x(40), t
  do i = 1, 40
    a(i) = mod(i * 5, 17) - 8
    x(i) = real(i) * 0.5
  end do
  s = 0
  do i = 1, 10
    s = s + a(i)
  end do
  print '(a, 2i8)', 'ten:', s, i
  s = 0
  m = 1
  do i = 1, 11
    s = s - a(i)
    m = m + 2 * a(i)
  end do
  print '(a, 3i8)', 'eleven:', s, m, i
  do i = 3, 40, 3
    a(i) = a(i) + i
  end do
  print '(a, i8, 13i4)', 'step three:', i, a(3:39:3)
  t = 0.0
  do k = 1, 14
    x(k) = x(k) * 2.0 + t
    t = t + 1.0
  end do
  print '(a, 2f10.2, i4)', 'fourteen:', sum(x(1:14)), t, k
  s = 0
  do k = 2, 20
    s = s + k * a(k)
  end do
  print '(a, 2i8)', 'nineteen:', s, k
end program loop_unroll_remainders
