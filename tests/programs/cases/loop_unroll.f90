! Loops the optimizer unrolls and loops it must leave alone, each with a
! checksum: constant trip counts (complete, divisible, with a remainder),
! sums split into partial results, negative steps, the DO variable read
! after the loop, zero-trip and run-time trip counts, calls and exits.
module unroll_helpers
  implicit none
  integer :: calls = 0
contains
  subroutine bump(k)
    integer, intent(inout) :: k
    calls = calls + 1
    k = k + calls
  end subroutine
end module

program loop_unroll
  use unroll_helpers
  implicit none
  integer :: a(4), b(10), c(100), d(7), e(12), i, j, k, n, isum, m
  real(8) :: x(10), y(103), s, t
  real :: r(9), rs

  ! Four iterations, one statement: every iteration becomes a copy.
  do i = 1, 4
    a(i) = 3 * i
  end do
  print '(a, 12i6)', 'full', a, i

  ! Ten iterations: two rounds of four copies and two more.
  do i = 1, 10
    b(i) = i * i - 1
  end do
  print '(a, 12i6)', 'rest', sum(b), b(9), b(10), i

  ! A hundred iterations: twenty-five rounds of four.
  do i = 1, 100
    c(i) = mod(i * 7, 13)
  end do
  print '(a, 12i6)', 'even', sum(c), c(1), c(100), i

  ! Seven iterations, counting down by two from 19.
  do i = 19, 7, -2
    d((i - 5) / 2) = i
  end do
  print '(a, 12i6)', 'down', d, i

  ! A REAL(8) sum and an INTEGER sum of a loop of ten.
  do i = 1, 10
    x(i) = 1.0d0 / i
  end do
  s = 0
  do i = 1, 10
    s = s + x(i)
  end do
  isum = 0
  do i = 1, 10
    isum = isum + b(i)
  end do
  print '(a, f20.15, i8, i4)', 'sums', s, isum, i

  ! A difference accumulated over 103 elements (a remainder of 3).
  do i = 1, 103
    y(i) = i * 0.5d0
  end do
  t = 1000
  do i = 1, 103
    t = t - y(i)
  end do
  print '(a, f12.4)', 'diff', t

  ! A REAL(4) product is not a sum: its copies keep one result.
  rs = 1
  do i = 1, 9
    r(i) = 1 + i / 16.0
  end do
  do i = 1, 9
    rs = rs * r(i)
  end do
  print '(a, f12.6)', 'prod', rs

  ! The DO variable read inside and after the loop, and a second variable
  ! stepped with it.
  k = 5
  do i = 2, 13
    e(i - 1) = i + k
    k = k + 3
  end do
  print '(a, 12i6)', 'step', sum(e), e(12), i, k

  ! No iteration; a run-time trip count, once of zero, once of 11.
  do i = 5, 4
    a(1) = -1
  end do
  print '(a, 12i6)', 'zero', a(1), i
  n = 0
  do m = 1, 2
    isum = 0
    do i = 1, n
      isum = isum + i * i
    end do
    print '(a, 12i6)', 'runtime', n, isum, i
    n = 11
  end do

  ! A call in the body, an exit from it, and a nest whose inner loop is
  ! unrolled in each outer iteration.
  k = 0
  do i = 1, 6
    call bump(k)
  end do
  print '(a, 12i6)', 'call', k, calls, i
  do i = 1, 10
    if (b(i) > 40) exit
  end do
  print '(a, 12i6)', 'exit', i
  isum = 0
  do j = 1, 5
    do i = 1, 4
      isum = isum + i * j
    end do
  end do
  print '(a, 12i6)', 'nest', isum, i, j
end program
