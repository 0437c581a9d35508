! Loads at the head of a loop issued one iteration ahead (-Kpreex): sums,
! recurrences through the stored array, loops that stop before their loads,
! zero-trip and nested loops.
subroutine add3(a, b, c, n)
  integer n, i
  real a(n), b(n), c(n)
  do i = 1, n
    c(i) = a(i) + b(i)
  end do
end subroutine

subroutine imul(m, k, l, n)
  integer n, i, m(n), k(n), l(n)
  do i = 1, n
    l(i) = m(i) * k(i) + i
  end do
end subroutine

subroutine shift_up(a, n)
  integer n, i, a(n)
  do i = 1, n - 1
    a(i + 1) = a(i) + a(i + 1)
  end do
end subroutine

subroutine shift_down(a, n)
  integer n, i, a(n)
  do i = 1, n - 1
    a(i) = a(i + 1) - a(i)
  end do
end subroutine

subroutine top_test(a, b, n, s)
  integer n, i, a(n), b(n), s
  s = 0
  i = 1
  do while (i <= n)
    s = s + a(i) * b(i)
    i = i + 1
  end do
end subroutine

subroutine gather(a, idx, n, s)
  integer n, i, idx(n), s
  real a(*)
  real s2
  s2 = 0
  do i = 1, n
    s2 = s2 + a(idx(i)) * real(idx(i))
  end do
  s = nint(s2)
end subroutine

subroutine nested(x, y, n, m)
  integer n, m, i, j
  integer x(n, m), y(n, m)
  do j = 1, m
    do i = 1, n
      y(i, j) = x(i, j) + x(i, m + 1 - j) * 2
    end do
  end do
end subroutine

subroutine branchy(a, b, n, pos, neg)
  integer n, i, a(n), b(n), pos, neg
  pos = 0
  neg = 0
  do i = 1, n
    if (a(i) - b(i) > 0) then
      pos = pos + a(i)
    else
      neg = neg + b(i)
    end if
  end do
end subroutine

subroutine strided(a, b, n, s)
  integer n, i, s
  integer a(n), b(n)
  s = 0
  do i = n, 1, -3
    s = s + a(i) - b(i)
  end do
end subroutine

program load_motion
  integer, parameter :: n = 17
  real a(n), b(n), c(n)
  integer m(n), k(n), l(n), p(n), q(n), idx(n), s, pos, neg, i
  integer x(5, 4), y(5, 4)
  do i = 1, n
    a(i) = 0.5 * i
    b(i) = 3.0 - i
    m(i) = i * i - 7
    k(i) = 11 - 2 * i
    p(i) = i
    q(i) = mod(i * 7, 5) - 2
    idx(i) = n + 1 - i
  end do
  call add3(a, b, c, n)
  print '(6f8.2)', c
  call add3(a, b, c, 0)
  call imul(m, k, l, n)
  print '(9i6)', l
  call shift_up(p, n)
  print '(9i6)', p
  call shift_down(q, n)
  print '(9i6)', q
  call top_test(m, k, n, s)
  print '(a, i8)', 'top test', s
  call top_test(m, k, 0, s)
  print '(a, i8)', 'zero trips', s
  call gather(a, idx, n, s)
  print '(a, i8)', 'gather', s
  x = reshape((/ (i * 3 - 10, i = 1, 20) /), (/ 5, 4 /))
  call nested(x, y, 5, 4)
  print '(5i5)', y
  call branchy(m, k, n, pos, neg)
  print '(a, 2i8)', 'branchy', pos, neg
  call strided(m, k, n, s)
  print '(a, i8)', 'strided', s
end program
