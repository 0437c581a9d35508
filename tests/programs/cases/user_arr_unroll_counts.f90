! Innermost loops of run-time trip counts and steps under the unroller,
! with forced factors from optimization control lines: remainders of
! every size, negative steps, empty loops, and split sums.
program ua_unroll_counts
  implicit none
  integer :: n, st, i, t, lo
  real(8), allocatable :: x(:), y(:)
  integer, allocatable :: k(:)
  real(8) :: s, s1, s2
  integer :: isum, cnt

  read (*,*) n, st
  allocate (x(n), y(n), k(n))
  do t = 0, 9
    lo = t
    isum = 0
    cnt = 0
!ocl unroll(4)
    do i = lo, n
      isum = isum + i
      cnt = cnt + 1
    end do
    s = 0.0d0
!ocl unroll(7)
    do i = 1, n - lo
      s = s + real(i, 8) * 0.5d0
    end do
    print '(a,i3,a,2i8,f12.2)', 'lo=', lo, ' ', isum, cnt, s
  end do
  ! a step from the input, upwards and downwards
  k = 0
!ocl unroll(3)
  do i = 1, n, st
    k(i) = i
  end do
  print '(a,2i8)', 'step up ', sum(k), count(k > 0)
  k = 0
!ocl unroll(5)
  do i = n, 1, -st
    k(i) = -i
  end do
  print '(a,2i8)', 'step down ', sum(k), count(k < 0)
  ! default unrolling of an innermost loop, every length 0..n
  x = (/ (real(i, 8), i = 1, n) /)
  do t = 0, n, max(1, n/7)
    s1 = 0.0d0
    do i = 1, t
      s1 = s1 + x(i)
    end do
    s2 = 0.0d0
    do i = t, 1, -1
      s2 = s2 + x(i)
    end do
    print '(i4,2f10.1)', t, s1, s2
  end do
  ! stores through a run-time stride
  y = 0.0d0
!ocl unroll(16)
  do i = 2, n, st
    y(i) = y(i - 1) + x(i)
  end do
  print '(a,f12.2)', 'strided stores ', sum(y)
  ! full unroll of a short constant loop
  s = 0.0d0
!ocl unroll('full')
  do i = 1, 5
    s = s + x(i) * x(6 - i)
  end do
  print '(a,f10.2)', 'full ', s
  ! a loop whose trip count is zero
  cnt = 0
!ocl unroll(8)
  do i = n, 1
    cnt = cnt + 1
  end do
  print '(a,i4)', 'empty ', cnt
end program ua_unroll_counts
