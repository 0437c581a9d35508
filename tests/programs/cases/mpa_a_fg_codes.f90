! References through one loop index at different displacements (their fg
! codes differ), through an index the loop sets otherwise, and across the
! index's step in a loop that steps twice.
subroutine smooth(a, b, n)
  integer n, i
  integer(1) a(n + 20), b(n + 20)
  do i = 2, n
    a(i + 1) = a(i + 2) + a(i) - a(i + 17) + b(i)
  end do
end subroutine

subroutine scatter(a, m, n)
  integer n, i, k, m(n)
  integer a(n + 3)
  do i = 2, n
    k = m(i)
    a(i + 1) = a(i + 2) + a(k)
  end do
end subroutine

subroutine pairs(a, n, s)
  integer n, i, s
  real a(n)
  s = 0
  i = 1
  do while (i < n)
    a(i) = a(i) + a(i + 1)
    i = i + 1
    a(i) = a(i) * 2 - a(i - 1)
    i = i + 1
  end do
  s = nint(sum(a))
end subroutine

program fg_codes
  integer(1) a(30), b(30)
  integer c(13), m(10), s, i
  real r(9)
  a = (/ (int(mod(i * 5, 11), 1), i = 1, 30) /)
  b = (/ (int(mod(i * 3, 7) - 3, 1), i = 1, 30) /)
  call smooth(a, b, 10)
  print '(15i4)', a
  c = (/ (i * i - 20, i = 1, 13) /)
  m = (/ (mod(i * 7, 10) + 1, i = 1, 10) /)
  call scatter(c, m, 10)
  print '(13i6)', c
  r = (/ (0.5 * i, i = 1, 9) /)
  call pairs(r, 9, s)
  print '(9f7.2, i6)', r, s
end program
