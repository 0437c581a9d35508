! FORALL masks that read a variable the body assigns: the mask is
! evaluated for every index value before any assignment, a construct of
! two assignments and an empty range included.
program p
  integer b(6), i, n
  real x(5)
  b = (/ 1, 2, 3, 4, 5, 6 /)
  forall (i = 1:6, b(i) > 1) b(i) = b(i) - b(1)
  print '(6i4)', b
  b = (/ 4, 1, 5, 2, 6, 3 /)
  forall (i = 2:6, b(i-1) > b(i)) b(i) = b(i-1) + 10
  print '(6i4)', b
  n = 5
  x = (/ (real(i), i = 1, 5) /)
  forall (i = 1:n, x(n + 1 - i) > 2.5)
    x(i) = -x(i)
    b(i) = nint(x(n + 1 - i))
  end forall
  print '(5f6.1)', x
  print '(6i4)', b
  n = 0
  forall (i = 1:n, b(i) > 0) b(i) = 0
  print '(6i4)', b
end
