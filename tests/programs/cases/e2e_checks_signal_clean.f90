! Signal smoothing with run-time checks: a three-point moving average,
! a running maximum and a histogram of a sampled signal, with the
! labels built from substrings. Compiled with every check on, it prints
! what it prints without them.
module signal
  implicit none
  integer, parameter :: nsamp = 24, nbins = 6
contains
  subroutine sample(x)
    real, intent(out) :: x(:)
    integer :: i, seed
    seed = 13
    do i = 1, size(x)
      seed = mod(seed * 29 + 7, 97)
      x(i) = real(seed) / 4.0 + 10.0 * real(mod(i, 6))
    end do
  end subroutine sample

  ! y(i) is the mean of x(i-1:i+1); the ends keep their values.
  subroutine smooth(x, y, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    real, intent(out) :: y(n)
    integer :: i
    y(1) = x(1)
    y(n) = x(n)
    do i = 2, n - 1
      y(i) = (x(i-1) + x(i) + x(i+1)) / 3.0
    end do
  end subroutine smooth

  subroutine running_max(x, m)
    real, intent(in) :: x(:)
    real, intent(out) :: m(size(x))
    integer :: i
    m(1) = x(1)
    do i = 2, size(x)
      m(i) = max(m(i-1), x(i))
    end do
  end subroutine running_max

  subroutine histogram(x, lo, width, counts)
    real, intent(in) :: x(:), lo, width
    integer, intent(out) :: counts(nbins)
    integer :: i, k
    counts = 0
    do i = 1, size(x)
      k = int((x(i) - lo) / width) + 1
      k = min(max(k, 1), nbins)
      counts(k) = counts(k) + 1
    end do
  end subroutine histogram
end module signal

program e2e_checks_signal_clean
  use signal
  implicit none
  real :: x(nsamp), y(nsamp), m(nsamp), lo, width
  integer :: counts(nbins), i, k
  character(len=nbins) :: bar
  character(len=40) :: label
  character(len=*), parameter :: stars = '******************************'

  write (*, '(a)') '   i   sample  smoothed  running max'
  call sample(x)
  call smooth(x, y, nsamp)
  call running_max(y, m)
  do i = 1, nsamp, 3
    write (*, '(i4, 3f10.3)') i, x(i), y(i), m(i)
  end do
  lo = minval(y)
  width = (maxval(y) - lo) / real(nbins) + 0.001
  call histogram(y, lo, width, counts)
  write (*, '(a, f8.3, a, f8.3)') 'bins from', lo, ' of width', width
  do k = 1, nbins
    label = 'bin ' // achar(iachar('0') + k) // ' ' // stars(1:counts(k))
    write (*, '(a, i3)') label(1:6 + counts(k)), counts(k)
  end do
  bar = ' '
  do k = 1, nbins
    if (counts(k) >= 4) bar(k:k) = '#'
  end do
  write (*, '(3a)') '[', bar, ']'
  write (*, '(a, f10.3, a, i3)') 'sum', sum(y), '  samples', size(y)
end program e2e_checks_signal_clean
