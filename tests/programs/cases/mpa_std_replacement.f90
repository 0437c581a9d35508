! Variables whose values only their block reads, and ones read elsewhere.
subroutine scaled(x, y, n)
  integer n, i
  real x(n), y(n), t
  do i = 1, n
    t = x(i) * 2.0
    y(i) = t + 1.0
  end do
end

subroutine read_after(x, y, n, r)
  integer n, i
  real x(n), y(n), t, r
  t = 0.0
  do i = 1, n
    t = x(i) * 3.0
    y(i) = t - 1.0
  end do
  r = t
end

subroutine carried(x, y, n)
  integer n, i
  real x(n), y(n), t
  t = 5.0
  do i = 1, n
    y(i) = t
    t = x(i) + 0.5
  end do
end

subroutine redefined(k, m, n)
  integer n, i, j, k(n), m(n), s
  s = 0
  do i = 1, n
    j = k(i) * 4
    m(i) = j + s
    j = k(i) - 1
    s = s + j
  end do
  m(1) = m(1) + j + s
end

subroutine twice(k, n)
  integer n, k(n), j
  external bump
  j = n * 2
  call bump(j)
  k(1) = j
  j = j + n
  k(2) = j
end

subroutine bump(j)
  integer j
  j = j + 100
end

subroutine integer_steps(k, n, r)
  integer n, k(n), i, a, b, r
  r = 0
  do i = 1, n
    a = k(i) / 3
    b = mod(k(i), 3)
    r = r + a * 10 + b
  end do
end

program std_replacement
  real x(5), y(5), r
  integer k(5), m(5), q
  x = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  k = (/ 7, 8, 9, 10, 11 /)
  call scaled(x, y, 5)
  write (*, '(a, 5f8.2)') 'scaled', y
  call read_after(x, y, 5, r)
  write (*, '(a, 6f8.2)') 'read after', y, r
  call carried(x, y, 5)
  write (*, '(a, 5f8.2)') 'carried', y
  call redefined(k, m, 5)
  write (*, '(a, 5i8)') 'redefined', m
  m = 0
  call twice(m, 4)
  write (*, '(a, 2i8)') 'twice', m(1:2)
  call integer_steps(k, 5, q)
  write (*, '(a, i8)') 'integer', q
end
