! Loop peeling and reverse rotation: loops that change shape at -O3 and
! near misses that must stay as written, with checksums of every array.
program loop_peel_rotate
  implicit none
  real :: a(100), b(100), c(100), d(12,12), e(12,12), t
  integer :: i, j, k
  do i = 1, 100
    b(i) = real(mod(i * 7, 23))
    c(i) = real(i) * 0.25
    a(i) = 0.0
  end do
  ! Fifty trips and four loads and stores: the first iteration runs first.
  do i = 1, 50
    a(i) = b(i) + c(i)
    b(i) = a(i) * 2.0
  end do
  print '(a, 2f12.2)', 'peeled 50:', sum(a(1:50)), sum(b)
  ! Forty-nine trips: as written.
  do i = 51, 99
    a(i) = b(i) - c(i)
    c(i) = a(i) + 1.0
  end do
  print '(a, 2f12.2)', 'kept 49:', sum(a(51:99)), sum(c)
  ! A negative step.
  do i = 100, 1, -2
    a(i) = a(i) + b(i)
    b(i) = a(i) - c(i)
  end do
  print '(a, 2f12.2)', 'step -2:', sum(a), sum(b)
  ! A carried value: each iteration reads the one before.
  do i = 2, 60
    a(i) = a(i-1) * 0.5 + b(i) * 0.01
    c(i) = a(i) - c(i-1)
  end do
  print '(a, 2f12.2)', 'carried:', sum(a), sum(c)
  ! An independent nest followed by a nest reading it: the first runs backwards.
  do j = 1, 12
    do k = 1, 12
      d(k, j) = real(j * 10 + k)
    end do
  end do
  do j = 1, 12
    do k = 1, 12
      e(k, j) = d(k, j) * 2.0
    end do
  end do
  print '(a, 2f12.2)', 'nests:', sum(d), sum(e)
  ! A nest carried by its outer loop, then one reading it.
  do j = 2, 12
    do k = 1, 12
      d(k, j) = d(k, j-1) + 1.0
    end do
  end do
  do j = 1, 12
    do k = 1, 12
      e(k, j) = d(k, j) - e(k, j)
    end do
  end do
  print '(a, 3f12.2)', 'carried nest:', sum(d), sum(e), d(5, 12)
  ! An outer loop whose inner loop depends on it, and a value kept after it.
  t = 0.0
  do j = 1, 10
    do k = 1, j
      e(k, j) = real(k + j)
    end do
  end do
  do j = 1, 10
    do k = 1, 10
      t = t + e(k, j)
    end do
  end do
  print '(a, f12.2, 2i4)', 'triangle:', t, j, k
  call scalars(a, b, 10)
  print '(a, 2f12.2)', 'scalars:', a(1), b(1)
  call runtime(12)
contains
  ! Trip counts known at run time.
  subroutine runtime(m0)
    integer, intent(in) :: m0
    integer :: m, p, r
    real :: u(20), w(20), g(20, 20), h(20, 20)
    m = m0
    do p = 1, m
      u(p) = real(p * 3)
    end do
    do p = 1, m
      w(p) = u(p) + 1.0
    end do
    do r = 1, m
      do p = 1, m
        g(p, r) = real(p - r)
      end do
    end do
    do r = 1, m
      do p = 1, m
        h(p, r) = g(p, r) * 2.0 + u(p)
      end do
    end do
    print '(a, 4f10.2)', 'run time:', sum(u(1:m)), sum(w(1:m)), sum(g(1:m, 1:m)), sum(h(1:m, 1:m))
  end subroutine runtime
  subroutine scalars(x, y, n)
    integer, intent(in) :: n
    real, intent(inout) :: x(n), y(n)
    integer :: m
    real :: last
    last = 0.0
    do m = 1, n
      last = x(m)
    end do
    do m = 1, n
      y(m) = x(m) + last
    end do
    x(1) = last
  end subroutine scalars
end program loop_peel_rotate
