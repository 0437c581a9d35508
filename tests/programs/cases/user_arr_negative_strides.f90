! Loops with run-time bounds and negative strides; sections with negative
! strides on both sides of an assignment; reversing, overlapping copies.
program ua_negative_strides
  implicit none
  integer :: n, lo, hi, st, i, j, k, cnt
  integer, allocatable :: a(:), b(:), m(:,:)
  real(8), allocatable :: x(:), y(:)
  integer :: tally

  read (*,*) n, lo, hi, st
  allocate (a(n), b(n), x(n), y(n), m(n, n))
  a = (/ (i, i = 1, n) /)
  b = a(n:1:-1)
  print '(10i4)', b
  a = a(n:1:-1)
  print '(a,l2)', 'in-place reverse ', all(a == b)
  a = (/ (i, i = 1, n) /)
  ! overlapping shift to the right, done by a reversed section
  a(2:n) = a(1:n-1)
  print '(10i4)', a
  a = (/ (i, i = 1, n) /)
  a(n:2:-1) = a(n-1:1:-1)
  print '(10i4)', a
  ! strided sections with run-time strides
  a = (/ (i, i = 1, n) /)
  print '(a,i6)', 'sum hi:lo:-st ', sum(a(hi:lo:-st))
  print '(a,i6)', 'size ', size(a(hi:lo:-st))
  print '(10i4)', a(hi:lo:-st)
  a(hi:lo:-st) = -a(lo:hi:st)
  print '(10i4)', a

  ! DO loops with negative and run-time steps, counting the trips
  cnt = 0
  do i = hi, lo, -st
    cnt = cnt + 1
  end do
  print '(a,i4,a,i4)', 'trips ', cnt, ' expected ', max(0, (lo - hi - st) / (-st))
  tally = 0
  do i = n, 1, -1
    do j = i, 1, -2
      tally = tally + i * j
    end do
  end do
  print '(a,i8)', 'nested tally ', tally
  cnt = 0
  do i = lo, hi, -1
    cnt = cnt + 1
  end do
  print '(a,i4)', 'zero-trip loop count ', cnt
  ! loop whose bounds change inside (they are fixed at entry)
  k = hi
  cnt = 0
  do i = k, lo, -1
    k = k - 5
    cnt = cnt + 1
  end do
  print '(a,i4,a,i4)', 'fixed bounds trips ', cnt, ' k ', k

  x = (/ (real(i, 8) ** 2, i = 1, n) /)
  y = 0.0d0
  do i = n, 1, -st
    y(i) = x(n - i + 1)
  end do
  print '(5f10.2)', y
  ! backward recurrence
  y(n) = 1.0d0
  do i = n - 1, 1, -1
    y(i) = 0.5d0 * y(i+1) + x(i) / 100.0d0
  end do
  print '(5f12.6)', y

  ! 2-D reversed sections
  do j = 1, n
    m(:, j) = (/ (100*i + j, i = 1, n) /)
  end do
  m = m(n:1:-1, n:1:-1)
  print '(a,2i6)', 'corners ', m(1,1), m(n,n)
  print '(5i6)', m(lo:hi:st, 1)
  print '(a,i8)', 'anti-diagonal sum ', sum((/ (m(i, n - i + 1), i = n, 1, -1) /))
  m(n:1:-2, :) = m(1:n:2, :)
  print '(a,i8)', 'after strided copy ', sum(m(:, 1))
end program ua_negative_strides
