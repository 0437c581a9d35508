! Subscripts through scalars the iteration sets before the reference: the
! loops keep their results whether the scalar's value is known (set from
! the DO variable) or not (set later, loaded, divided, on a branch, passed
! to a call, or from a source changed since).
program loop_forward_subst
  implicit none
  integer, parameter :: n = 40
  real :: a(0:2 * n + 2), b(0:2 * n + 2), c(n, n)
  integer :: idx(n), i, j, k, m
  do i = 1, n
    idx(i) = mod(7 * i, n) + 1
  end do
  a = 1.0
  do i = 2, n
    k = i - 1
    a(i) = a(k) + 1.0
  end do
  print '(a, 2(1x, f0.1))', 'behind', sum(a), a(n)
  b = 0.0
  b(1:2 * n + 2:2) = 3.0
  do i = 1, n
    k = 2 * i
    m = k + 1
    b(m) = b(k) + real(i)
  end do
  print '(a, 2(1x, f0.1))', 'chain', sum(b), b(2 * n + 1)
  a = 2.0
  k = 1
  do i = 2, n
    a(i) = a(k) + 1.5
    k = i - 1
  end do
  print '(a, 2(1x, f0.1))', 'after', sum(a), a(5)
  a = 0.5
  do i = 2, n
    k = idx(i)
    a(i) = a(k) + real(k)
  end do
  print '(a, 2(1x, f0.1))', 'loaded', sum(a), a(n)
  a = 1.0
  do i = 2, n
    k = i / 2
    a(i) = a(k) + 2.0
  end do
  print '(a, 2(1x, f0.1))', 'divided', sum(a), a(n)
  a = 1.0
  do i = 2, n
    k = i
    if (mod(i, 3) == 0) k = i - 1
    a(i) = a(k) + 1.0
  end do
  print '(a, 2(1x, f0.1))', 'branch', sum(a), a(n)
  a = 1.0
  do i = 2, n
    k = i - 1
    call bump(k)
    a(i) = a(k) + 1.0
  end do
  print '(a, 2(1x, f0.1))', 'call', sum(a), a(n)
  a = 1.0
  m = 0
  do i = 2, n
    k = m
    m = i
    a(i) = a(k) + 1.0
  end do
  print '(a, 2(1x, f0.1))', 'changed', sum(a), a(n)
  ! Two loops through one scalar, then a nest through one.
  a = 0.0
  do i = 1, n
    k = i + 1
    a(k) = real(i)
  end do
  do i = 1, n
    k = i + 2
    b(i) = a(k) * 2.0
  end do
  print '(a, 2(1x, f0.1))', 'pair', sum(b(1:n)), b(n - 1)
  do j = 1, n
    do i = 1, n
      c(i, j) = real(i - j)
    end do
  end do
  do i = 2, n
    do j = 1, n - 1
      k = j + 1
      c(i, j) = c(i - 1, k) + 1.0
    end do
  end do
  print '(a, 2(1x, f0.1))', 'nest', sum(c), c(n, 1)
contains
  subroutine bump(v)
    integer, intent(inout) :: v
    if (v > 3) v = v - 2
  end subroutine bump
end program loop_forward_subst
