program vector_subscript_ops
  integer :: a(5) = (/ 10, 20, 30, 40, 50 /), n, k(2)
  n = 5
  k = (/ 2, 4 /)
  print '(2i4)', a((/ 3, n /) - 1)
  print '(2i4)', a(k - 1)
  print '(3i4)', a((/ 1, 2, 3 /) * 2 - 1)
  print '(2i4)', a(abs((/ -1, -n /)))
end program
