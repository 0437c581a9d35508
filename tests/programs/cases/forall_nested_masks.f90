! Nested FORALL constructs whose masks read what their bodies assign
! (kept for every index value first), an inner range of the outer index
! through a temporary, and a WHERE over each index value's block of
! elements.
program p
  integer a(3), m(3, 3), i, j, n
  real x(4)
  a = (/ 1, -1, 2 /)
  do j = 1, 3
    do i = 1, 3
      m(i, j) = 10*i + j - 22
    end do
  end do
  forall (i = 1:3, a(i) > 0)
    forall (j = 1:3, m(i, j) > 0) m(i, j) = -m(j, i)
    a(i) = 0
  end forall
  print '(3i5)', a
  print '(3i5)', (m(i, :), i = 1, 3)
  n = 2
  forall (i = 1:n)
    forall (j = i:3, m(i, j) /= 0) m(i, j) = m(i, j) + m(i + 1, 4 - j)
  end forall
  print '(3i5)', (m(i, :), i = 1, 3)
  x = (/ 1.0, -2.0, 3.0, -4.0 /)
  forall (i = 1:4, x(i) > 0.0) x(i) = x(5 - i)
  forall (i = 1:2)
    where (x(2*i-1:2*i) < 0.0) x(2*i-1:2*i) = -x(2*i-1:2*i)
  end forall
  print '(4f6.1)', x
end
