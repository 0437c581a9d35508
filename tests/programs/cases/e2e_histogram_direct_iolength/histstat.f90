module hist_stats
  implicit none
  integer, parameter :: dp = selected_real_kind(12)
  type sample_rec
    real(dp) :: value
    integer :: id
    character(len=4) :: station
  end type sample_rec
contains
  subroutine moments(x, mean, var, skew)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: mean, var, skew
    real(dp) :: d(size(x))
    integer :: n
    n = size(x)
    mean = sum(x) / n
    d = x - mean
    var = sum(d**2) / (n - 1)
    skew = (sum(d**3) / n) / (sum(d**2) / n)**1.5_dp
  end subroutine moments

  subroutine histogram(x, lo, hi, counts, under, over)
    real(dp), intent(in) :: x(:), lo, hi
    integer, intent(out) :: counts(:), under, over
    integer :: i, b, nb
    nb = size(counts)
    counts = 0
    under = count(x < lo)
    over = count(x >= hi)
    do i = 1, size(x)
      if (x(i) < lo .or. x(i) >= hi) cycle
      b = int((x(i) - lo) / (hi - lo) * nb) + 1
      b = min(b, nb)
      counts(b) = counts(b) + 1
    end do
  end subroutine histogram

  subroutine draw(counts, lo, width)
    integer, intent(in) :: counts(:)
    real(dp), intent(in) :: lo, width
    integer :: b, scale
    character(len=40) :: bar
    scale = max(1, (maxval(counts) + 29) / 30)
    do b = 1, size(counts)
      bar = repeat('#', counts(b) / scale)
      print '(f6.2,a,f6.2,a,i4,1x,a)', lo + (b-1)*width, ' ..', lo + b*width, ' |', counts(b), trim(bar)
    end do
  end subroutine draw

  pure function median(x) result(m)
    real(dp), intent(in) :: x(:)
    real(dp) :: m
    real(dp) :: s(size(x)), t
    integer :: i, j, n
    s = x
    n = size(s)
    do i = 2, n
      t = s(i)
      j = i - 1
      do while (j >= 1)
        if (s(j) <= t) exit
        s(j+1) = s(j)
        j = j - 1
      end do
      s(j+1) = t
    end do
    if (mod(n, 2) == 1) then
      m = s((n+1)/2)
    else
      m = 0.5_dp * (s(n/2) + s(n/2+1))
    end if
  end function median
end module hist_stats
