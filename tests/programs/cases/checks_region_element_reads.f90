! Under -Hs and -Hu, WHERE, FORALL and elementwise assignments that read
! array elements run their checks before the statement's region.
program p
  integer m(3, 4), iv(3), k, i
  real a(4), b(4)
  m = 1
  iv = (/ 2, 3, 1 /)
  k = 2
  a = (/ 1.0, -2.0, 3.0, -4.0 /)
  b = 0.0
  where (a > 0.0) b = a + real(iv(k))
  print '(4f6.1)', b
  where (a > 0.0)
    b = a * real(iv(k + 1))
  elsewhere
    b = real(iv(1)) - a
  end where
  print '(4f6.1)', b
  forall (i = 1:3, iv(i) > 1) m(i, :) = m(i, :) + iv(iv(i))
  print '(4i4)', (m(i, :), i = 1, 3)
  m(iv(iv(k)), :) = m(1, :) * 2 + iv(k)
  print '(4i4)', (m(i, :), i = 1, 3)
  b = abs(a) + a(iv(k))
  print '(4f6.1)', b
end
