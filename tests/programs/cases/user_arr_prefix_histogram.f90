! Prefix sums, histograms with COUNT and SUM(MASK=), from a linear
! congruential generator of our own (INTEGER(8) state).
module ua_lcg_mod
  implicit none
  integer(8), save :: state = 12345_8
contains
  function lcg_next() result(r)
    real(8) :: r
    state = mod(1103515245_8 * state + 12345_8, 2147483648_8)
    r = real(state, 8) / 2147483648.0d0
  end function lcg_next
end module ua_lcg_mod

program ua_prefix_histogram
  use ua_lcg_mod
  implicit none
  integer :: n, nbins, i, b
  real(8), allocatable :: x(:), cum(:), edges(:)
  integer, allocatable :: hist(:), ihist(:), icum(:), iv(:)
  real(8) :: bsum(10), width

  read (*,*) n, nbins
  allocate (x(n), cum(n), edges(0:nbins), hist(nbins), ihist(nbins), icum(n), iv(n))
  do i = 1, n
    x(i) = lcg_next()
  end do
  iv = int(x * 1000.0d0)
  ! inclusive prefix sum, serial recurrence
  cum(1) = x(1)
  do i = 2, n
    cum(i) = cum(i-1) + x(i)
  end do
  icum(1) = iv(1)
  do i = 2, n
    icum(i) = icum(i-1) + iv(i)
  end do
  print '(a,f16.8)', 'total ', cum(n)
  print '(a,l2)', 'prefix matches sum ', abs(cum(n) - sum(x)) < 1.0d-9
  print '(a,i10,i10)', 'int prefix ', icum(n), sum(iv)
  print '(a,5i8)', 'prefix sample ', icum(1:n:n/5)

  width = 1.0d0 / nbins
  edges = (/ (i * width, i = 0, nbins) /)
  do b = 1, nbins
    hist(b) = count(x >= edges(b-1) .and. x < edges(b))
  end do
  ihist = 0
  do i = 1, n
    b = min(nbins, int(x(i) / width) + 1)
    ihist(b) = ihist(b) + 1
  end do
  print '(a)', 'histogram:'
  print '(10i6)', hist
  print '(a,l2)', 'loop histogram agrees ', all(hist == ihist)
  print '(a,i8)', 'count total ', sum(hist)
  do b = 1, min(nbins, 10)
    bsum(b) = sum(x, mask = x >= edges(b-1) .and. x < edges(b))
  end do
  print '(a)', 'bin means:'
  print '(5f12.6)', bsum(1:min(nbins,10)) / max(1, hist(1:min(nbins,10)))
  print '(a,i6,a,i6)', 'above mean ', count(x > sum(x)/n), ' even ints ', count(mod(iv, 2) == 0)
  print '(a,f12.4)', 'product of maxima ', maxval(x, mask = x < 0.5d0) * minval(x, mask = x > 0.5d0)
  print '(a,i8)', 'sum of evens ', sum(iv, mask = mod(iv, 2) == 0)
  ! exclusive prefix via array sections: shifted copy
  cum(2:n) = cum(1:n-1)
  cum(1) = 0.0d0
  print '(a,3f14.8)', 'exclusive ', cum(1), cum(2), cum(n)
  print '(a,i12)', 'final state ', state
end program ua_prefix_histogram
