! REAL(4) and REAL(8) loads at the head of a loop issued one iteration
! ahead (-Kpreex): sums and products kept across the back edge, a
! recurrence through the stored array, an exit test after the loads,
! a zero-trip loop and a nested loop.
subroutine add4(a, b, c, n)
  integer n, i
  real a(n), b(n), c(n)
  do i = 1, n
    c(i) = a(i) + b(i) * 0.5
  end do
end subroutine

subroutine dot8(x, y, n, s)
  integer n, i
  real(8) x(n), y(n), s
  s = 0
  do i = 1, n
    s = s + x(i) * y(i)
  end do
end subroutine

subroutine prefix8(x, n)
  integer n, i
  real(8) x(n)
  do i = 1, n - 1
    x(i + 1) = x(i) + x(i + 1)
  end do
end subroutine

subroutine until_neg(a, b, n, s)
  integer n, i
  real a(n), b(n), s
  s = 0
  do i = 1, n
    if (a(i) * b(i) < 0) exit
    s = s + a(i) - b(i)
  end do
end subroutine

subroutine mixed(x, k, n, s)
  integer n, i, k(n)
  real(8) x(n), s
  s = 1
  do i = 1, n
    s = s * x(i) + k(i)
  end do
end subroutine

subroutine grid(g, h, n, m, t)
  integer n, m, i, j
  real(8) g(n, m), h(n, m), t
  t = 0
  do j = 1, m
    do i = 1, n
      t = t + g(i, j) * h(i, m + 1 - j) - g(i, j)
    end do
  end do
end subroutine

program main
  integer, parameter :: n = 7
  real a(n), b(n), c(n), s
  real(8) x(n), y(n), d, g(3, 4), h(3, 4)
  integer k(n), i, j
  do i = 1, n
    a(i) = i * 0.25
    b(i) = 2 - i * 0.5
    x(i) = i * 1.5d0
    y(i) = 1 / dble(i)
    k(i) = mod(i, 3)
  end do
  call add4(a, b, c, n)
  print '(7f8.3)', c
  call dot8(x, y, n, d)
  print '(f12.6)', d
  call dot8(x, y, 0, d)
  print '(f12.6)', d
  call prefix8(x, n)
  print '(7f9.3)', x
  call until_neg(a, b, n, s)
  print '(f10.4)', s
  call mixed(y, k, n, d)
  print '(f14.8)', d
  do j = 1, 4
    do i = 1, 3
      g(i, j) = i + 0.5d0 * j
      h(i, j) = i - j
    end do
  end do
  call grid(g, h, 3, 4, d)
  print '(f12.4)', d
end program
