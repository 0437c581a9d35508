! Temporaries of array statements inside loops: a size that does not change
! in the loop is allocated once in front of it, also through a nest and for
! a loop that runs no iteration; a size that changes stays inside.
program p
  real a(6), b(4, 3)
  integer i, j
  do i = 1, 6
    a(i) = i
  end do
  call turn(a, 6, 3)
  print '(6f7.1)', a
  call turn(a, 6, 0)
  print '(6f7.1)', a
  call shrink(a, 6)
  print '(6f7.1)', a
  do j = 1, 3
    do i = 1, 4
      b(i, j) = i + 10*j
    end do
  end do
  call nest(b, 4, 3, 2)
  print '(4f7.1)', b
end
subroutine turn(a, n, m)
  integer n, m, k
  real a(n)
  do k = 1, m
    a = a(n:1:-1) + 1.0
  end do
end
subroutine shrink(a, n)
  integer n, k, m
  real a(n)
  m = n
  do k = 1, 3
    a(1:m) = a(m:1:-1) * 2.0
    m = m - 1
  end do
end
subroutine nest(b, n1, n2, m)
  integer n1, n2, m, k, j
  real b(n1, n2)
  do k = 1, m
    do j = 1, n2
      b(:, j) = b(n1:1:-1, j) + k
    end do
  end do
end
