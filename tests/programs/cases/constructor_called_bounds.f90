! Nested implied DOs whose bounds call a user function: each bound is
! computed once per entry of its loop (the calls are counted).
program constructor_called_bounds
  integer :: v(30), n, i, j, k, calls
  calls = 0
  n = 4
  v = 0
  v(1:10) = (/ ((10*i + j, j = 1, f(i)), i = 1, n) /)
  print '(10i4)', v(1:10)
  print '(a,i3)', 'calls', calls
  ! No outer iteration: the inner bound is never computed.
  n = 0
  v = -1
  v(1:3) = (/ 7, ((j, j = f(i), 2), i = 1, n), 8, 9 /)
  print '(3i4)', v(1:3)
  print '(a,i3)', 'calls', calls
  ! A start that calls, below a loop of constant trips, a negative stride.
  v = 0
  v(1:9) = (/ (((100*i + 10*k + j, j = g(i, k), 1, -1), k = 1, 2), i = 1, 2), -5 /)
  print '(9i5)', v(1:9)
  print '(a,i3)', 'calls', calls
  print '(i3)', size((/ ((i, j = 1, f(i)), i = 1, 3) /))
  ! An empty inner loop among others.
  print '(6f6.1)', (/ ((real(i) + 0.5*j, j = 1, f(i) - 1), i = 1, 3) /)
contains
  integer function f(m)
    integer m
    calls = calls + 1
    f = m
  end function
  integer function g(m, l)
    integer m, l
    calls = calls + 1
    g = m + l - 1
  end function
end
