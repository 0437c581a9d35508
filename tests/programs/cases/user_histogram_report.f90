program histogram_report
  implicit none
  integer, parameter :: nbins = 6
  real(8), allocatable :: data(:), tmp(:)
  real(8) :: x, lo, hi, width
  integer :: n, ios, counts(nbins), i, b
  character(len=40) :: fmt
  character(len=60) :: bar
  allocate(data(0))
  do
    read (*, *, iostat=ios) x
    if (ios /= 0) exit
    allocate(tmp(size(data) + 1))
    tmp(1:size(data)) = data
    tmp(size(tmp)) = x
    deallocate(data)
    allocate(data(size(tmp)))
    data = tmp
    deallocate(tmp)
  end do
  n = size(data)
  write (*, '(a, i4, a, l1)') 'values read ', n, ' end of file ', ios < 0
  lo = minval(data)
  hi = maxval(data)
  width = (hi - lo) / nbins
  counts = 0
  do i = 1, n
    b = min(nbins, 1 + int((data(i) - lo) / width))
    counts(b) = counts(b) + 1
  end do
  write (fmt, '(a, i0, a)') '(a, ', nbins, 'i4)'
  write (*, fmt) 'counts ', counts
  do b = 1, nbins
    bar = repeat('*', counts(b))
    write (fmt, '(a, i0, a)') '(f7.2, a, f7.2, 1x, a', max(1, counts(b)), ')'
    write (*, fmt) lo + (b - 1) * width, ' -', lo + b * width, bar(1:max(1, counts(b)))
  end do
  write (*, '(a, f8.3, a, f8.3)') 'mean ', sum(data) / n, ' median-ish ', median(data)
contains
  real(8) function median(v)
    real(8), intent(in) :: v(:)
    real(8) :: s(size(v)), t
    integer :: i, j
    s = v
    do i = 2, size(s)
      t = s(i)
      j = i - 1
      do while (j > 0)
        if (s(j) <= t) exit
        s(j + 1) = s(j)
        j = j - 1
      end do
      s(j + 1) = t
    end do
    if (mod(size(s), 2) == 1) then
      median = s(size(s) / 2 + 1)
    else
      median = 0.5d0 * (s(size(s) / 2) + s(size(s) / 2 + 1))
    end if
  end function median
end program histogram_report
