! Array constructors of run-time values: implied DOs, empty implied DOs,
! many items, and a constructor that reads its own target.
program p
  integer v(5), w(2), n, m, i, k(60), s
  real a(2), r(4), x
  n = 3
  v(1:n+2) = (/ (i*i, i = 1, n), n, -n /)
  print '(5i5)', v
  m = 5
  w = (/ (i, i = m, 1), 7, 8 /)
  print '(2i5)', w
  m = -2
  v = (/ (i, i = 1, m), 1, 2, (10*i, i = 1, 3) /)
  print '(5i5)', v
  ! Sixty items with run-time values.
  n = 2
  k = (/ n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9, &
         n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9, &
         n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9, &
         n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9, &
         n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9, &
         n, n+1, n+2, n+3, n+4, n+5, n+6, n+7, n+8, n+9 /)
  s = 0
  do i = 1, 60
    s = s + k(i) * i
  end do
  print '(3i6)', k(1), k(60), s
  a(1) = 1.5
  a(2) = 2.5
  a = (/ a(2), a(1) /)
  print '(2f6.2)', a
  x = 0.5
  r = (/ (x * i, i = 1, 4) /) + 1.0
  print '(4f6.2)', r
  ! Stride and a nested implied DO of constant bounds.
  v = (/ (i, i = 9, 1, -2) /)
  print '(5i5)', v
  k(1:6) = (/ ((10*i + n, i = 1, 2), n = 1, 3) /)
  print '(6i5)', k(1:6)
end
