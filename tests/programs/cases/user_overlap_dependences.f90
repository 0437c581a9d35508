program overlap_and_dependences
  implicit none
  integer, parameter :: n = 12
  integer :: a(n), b(n), c(n), i, j, k, idx(n)
  real(8) :: x(n), y(n), m(6, 6), t(6, 6)
  integer :: s

  a = (/ (i, i = 1, n) /)
  a(2:n) = a(1:n-1)
  write (*, '(a, 12i4)') 'shift right  ', a
  a = (/ (i, i = 1, n) /)
  a(1:n-1) = a(2:n)
  write (*, '(a, 12i4)') 'shift left   ', a
  a = (/ (i, i = 1, n) /)
  a(n:1:-1) = a
  write (*, '(a, 12i4)') 'reverse      ', a
  a = (/ (i, i = 1, n) /)
  a(1:n:2) = a(2:n:2) + a(1:n:2)
  write (*, '(a, 12i4)') 'odd += even  ', a
  a = (/ (i, i = 1, n) /)
  idx = (/ (mod(5 * i, n) + 1, i = 0, n - 1) /)
  b = a
  b(idx) = a
  write (*, '(a, 12i4)') 'scatter      ', b
  c = b(idx)
  write (*, '(a, 12i4)') 'gather back  ', c
  b = b(idx)
  write (*, '(a, 12i4)') 'self gather  ', b

  ! loop-carried recurrences the optimizer must keep
  a = 1
  do i = 3, n
    a(i) = a(i - 1) + a(i - 2)
  end do
  write (*, '(a, 12i4)') 'fibonacci    ', a
  do i = n - 1, 1, -1
    a(i) = a(i) - a(i + 1) / 2
  end do
  write (*, '(a, 12i5)') 'backward     ', a
  b = 0
  do i = 1, n
    b(i) = i
    c(i) = b(i) * 2
  end do
  do i = 2, n
    b(i) = b(i - 1) + c(i)
    c(i - 1) = b(i) - c(i)
  end do
  write (*, '(a, 12i5)') 'fused b      ', b
  write (*, '(a, 12i5)') 'fused c      ', c

  ! two loops that fusion may join: the second reads what the first wrote ahead
  do i = 1, n
    x(i) = real(i, 8)
  end do
  do i = 1, n - 1
    y(i) = x(i + 1) * 2.0d0
  end do
  y(n) = 0.0d0
  do i = 1, n
    x(i) = y(i) - x(i)
  end do
  write (*, '(a, 12f5.0)') 'x after      ', x
  do i = 1, n
    y(i) = x(n + 1 - i)
  end do
  do i = 1, n
    x(i) = x(i) + y(i)
  end do
  write (*, '(a, 12f5.0)') 'x mirrored   ', x

  ! nested loops with a stencil reading the updated neighbour
  forall (i = 1:6, j = 1:6) m(i, j) = real(i + 10 * j, 8)
  do j = 2, 6
    do i = 2, 6
      m(i, j) = m(i - 1, j) + m(i, j - 1) - m(i - 1, j - 1)
    end do
  end do
  write (*, '(6f7.0)') (m(i, :), i = 1, 6)
  t = transpose(m)
  m = m - transpose(m)
  write (*, '(a, l1)') 'antisymmetric ', all(m == -transpose(m))
  write (*, '(a, f8.1)') 'sum t ', sum(t)

  ! interchange-sensitive: column sweep with a row dependence
  forall (i = 1:6, j = 1:6) m(i, j) = 1.0d0
  do i = 2, 6
    do j = 1, 5
      m(i, j) = m(i - 1, j + 1) + m(i, j)
    end do
  end do
  write (*, '(6f6.0)') (m(i, :), i = 1, 6)

  ! reductions with early exit and a conditional sum
  s = 0
  k = 0
  do i = 1, n
    if (mod(a(i), 3) == 0) cycle
    s = s + a(i)
    k = k + 1
    if (s > 200) exit
  end do
  write (*, '(a, 3i6)') 'partial ', s, k, i
  s = 0
  do i = n, 1, -3
    s = s + i * i
  end do
  write (*, '(a, i6)') 'stride -3 squares ', s
  k = 0
  do i = 1, 5
    do j = i, 5
      k = k + j - i
    end do
  end do
  write (*, '(a, i6)') 'triangle ', k
end program overlap_and_dependences
