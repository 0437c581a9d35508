! Fixed-size kernels the loop passes work on: perfect nests of constant
! trip counts (interchange), sibling loops of equal control (fusion),
! hand-unrolled sums (rerolling), long loops (peeling), and reductions.
program ua_const_kernels
  implicit none
  integer, parameter :: n = 64, m = 48
  real(8) :: a(n,m), b(n,m), c(n,m), v(n), w(n), s, s2, t
  integer :: ia(n,m), ib(n), i, j, k, isum, last
  real :: r4(100), r4s

  ! initial values, row-major order on purpose (interchange candidate)
  do i = 1, n
    do j = 1, m
      a(i,j) = real(i + j, 8) / real(n + m, 8)
      b(i,j) = real(i - j, 8) / 7.0d0
      ia(i,j) = i * j - 3 * i
    end do
  end do
  ! two sibling loops of equal control: fusion candidates
  do i = 1, n
    v(i) = real(i, 8) * 0.5d0
  end do
  do i = 1, n
    w(i) = v(i) * 2.0d0 + 1.0d0
  end do
  print '(a,f14.6)', 'sum w ', sum(w)
  ! sibling loops with a backward dependence that must not fuse wrongly
  do i = 1, n
    v(i) = real(n - i, 8)
  end do
  do i = 1, n - 1
    w(i) = v(i + 1) - v(i)
  end do
  print '(a,f14.6)', 'sum w diff ', sum(w(1:n-1))
  ! row-major product-accumulate nest
  do i = 1, n
    do j = 1, m
      c(i,j) = a(i,j) * b(i,j) + a(i,j)
    end do
  end do
  print '(a,f16.8)', 'sum c ', sum(c)
  ! a nest reading a shifted element (direction matters for interchange)
  do i = 2, n
    do j = 1, m - 1
      c(i,j) = c(i-1,j+1) + 1.0d0
    end do
  end do
  print '(a,f16.8)', 'shifted nest ', sum(c)
  ! hand-unrolled REAL sum: rerolling candidate
  s = 0.0d0
  do i = 1, n, 4
    s = s + v(i) + v(i+1) + v(i+2) + v(i+3)
  end do
  print '(a,f14.4)', 'unrolled sum ', s
  ! hand-unrolled integer stores
  do i = 1, n, 2
    ib(i) = 3 * i
    ib(i+1) = 3 * (i + 1)
  end do
  print '(a,i8)', 'ib sum ', sum(ib)
  ! a long loop of constant trips with 4 memory references (peeling)
  do i = 1, 100
    r4(i) = real(i) * 0.25
  end do
  r4s = 0.0
  do i = 1, 100
    r4s = r4s + r4(i) * r4(101 - i)
  end do
  print '(a,f14.4)', 'r4 dot ', r4s
  ! split reductions (REAL under -Keval), integer sum of products
  s = 0.0d0
  s2 = 0.0d0
  isum = 0
  do j = 1, m
    do i = 1, n
      s = s + a(i,j)
      s2 = s2 - b(i,j)
      isum = isum + ia(i,j)
    end do
  end do
  print '(a,2f16.8,i10)', 'reductions ', s, s2, isum
  ! loop-exit value of the DO variable and a stepped local
  k = 0
  do i = 1, 37
    k = k + 3
  end do
  last = i
  print '(a,2i6)', 'exit values ', k, last
  ! conversions of the induction variable to REAL
  t = 0.0d0
  do i = 1, n
    t = t + real(i, 8) / 8.0d0
  end do
  print '(a,f14.6)', 'induction to real ', t
  ! invariant quotient and a conditional load
  t = 0.0d0
  do i = 1, n
    if (v(i) > 10.0d0) t = t + a(3,5) / b(7,2)
  end do
  print '(a,f14.6)', 'conditional invariant ', t
  ! compare against a computed limit
  k = 0
  do i = 1, n
    if (a(i,1) - 0.25d0 > b(i,1) + 0.125d0) k = k + 1
  end do
  print '(a,i6)', 'compares ', k
  print '(a,f14.6)', 'max row sum ', maxval(sum(a, dim=2))
end program ua_const_kernels
