! Under -Hs and -Hu, FORALL assignments through a temporary whose targets
! are subscripted by array elements, of sections and of elements, and
! array assignments that read elements, run.
program p
  integer m(3, 4), iv(3), v(5), k, i, j
  character(2) s(3, 2)
  do i = 1, 3
    do j = 1, 4
      m(i, j) = 10*i + j
    end do
  end do
  iv = (/ 2, 3, 1 /)
  forall (k = 1:3) m(iv(k), 1:3) = m(k, 2:4)
  print '(4i4)', (m(i, :), i = 1, 3)
  v = (/ 1, 2, 3, 4, 5 /)
  forall (k = 1:3) v(iv(k)) = v(4 - k) + 10
  print '(5i4)', v
  s = reshape((/ 'a1', 'b1', 'c1', 'a2', 'b2', 'c2' /), (/ 3, 2 /))
  forall (k = 1:3) s(iv(k), :) = s(k, 2:1:-1)
  print '(6(1x, a))', s
  k = 2
  m(1, 2:4) = m(1, 1:3) + iv(k)
  m(iv(k), 2:4) = m(1, 1:3) * iv(k + 1)
  forall (i = 1:3) m(iv(i), 1:2) = m(i, 3:4) + iv(i)
  print '(4i4)', (m(i, :), i = 1, 3)
end
