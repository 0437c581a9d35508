! Under -Hs, array assignments that name array elements outside their
! sections' subscripts: in the right side, in the target's subscripts and
! in a FORALL body without a temporary. An element subscript out of range
! is reported once.
program p
  integer m(3, 4), w(3, 4), iv(3), k, i
  m = 1
  w = 7
  iv = (/ 2, 3, 1 /)
  k = 2
  m(1, 2:4) = m(1, 1:3) + iv(k)
  m(iv(k), 2:4) = m(1, 1:3) * iv(k + 1)
  forall (i = 1:3) m(iv(i), 1:2) = w(i, 3:4) + iv(i)
  print '(4i4)', (m(i, :), i = 1, 3)
  k = 4
  m(2, 1:3) = m(3, 2:4) + iv(k)
end
