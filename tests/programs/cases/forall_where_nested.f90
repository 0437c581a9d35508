! WHERE inside FORALL and nested FORALL constructs: masks per index
! value, ELSEWHERE, an inner range that depends on the outer index, and
! inner assignments whose sides overlap.
program p
  integer a(4, 5), m(3, 3), t(4, 4), u(4, 4), i, j, n
  real x(3, 4)
  do j = 1, 5
    do i = 1, 4
      a(i, j) = 10*i + j
    end do
  end do
  ! One row per index value, each row's own mask.
  forall (i = 1:4)
    where (a(i, :) > 10*i + 2) a(i, :) = -a(i, :)
  end forall
  print '(5i5)', (a(i, :), i = 1, 4)
  forall (i = 1:3, i /= 2)
    where (a(i, 1:4) < 0)
      a(i, 1:4) = 0
    elsewhere
      a(i, 1:4) = a(i, 1:4) + 100
    end where
  end forall
  print '(5i5)', (a(i, :), i = 1, 4)
  do j = 1, 4
    do i = 1, 3
      x(i, j) = real(i - j)
    end do
  end do
  n = 3
  forall (j = 1:4)
    where (x(1:n, j) >= 0.0)
      x(1:n, j) = x(1:n, j) * 2.0 + real(j)
    elsewhere (x(1:n, j) < -1.5)
      x(1:n, j) = 0.0
    end where
  end forall
  print '(4f7.2)', (x(i, :), i = 1, 3)
  ! Nested FORALL: the inner range depends on the outer index.
  m = 0
  forall (i = 1:3)
    forall (j = i:3) m(i, j) = 10*i + j
  end forall
  print '(3i4)', (m(i, :), i = 1, 3)
  forall (i = 1:3)
    m(i, i) = -1
    forall (j = 1:3, j /= i) m(i, j) = m(j, i) + 100
  end forall
  print '(3i4)', (m(i, :), i = 1, 3)
  do j = 1, 4
    do i = 1, 4
      t(i, j) = 4*(i - 1) + j
    end do
  end do
  forall (i = 1:4)
    forall (j = 1:4, mod(i + j, 2) == 0)
      t(i, j) = t(j, i) * 10
    end forall
    t(i, 1) = t(i, 1) + 1
  end forall
  print '(4i5)', (t(i, :), i = 1, 4)
  ! A WHERE inside a nested FORALL.
  u = t
  forall (i = 1:2)
    forall (j = 1:2)
      where (t(i:i+2:2, j) > 50)
        u(i:i+2:2, j) = 7
      elsewhere
        u(i:i+2:2, j) = t(i:i+2:2, j + 2)
      end where
    end forall
  end forall
  print '(4i5)', (u(i, :), i = 1, 4)
end
