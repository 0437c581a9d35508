module stats_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine moments(x, mean, var, skew, kurt)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: mean, var, skew, kurt
    real(dp) :: d(size(x)), n
    n = size(x)
    mean = sum(x) / n
    d = x - mean
    var = sum(d**2) / (n - 1)
    skew = (sum(d**3) / n) / (sum(d**2) / n)**1.5_dp
    kurt = (sum(d**4) / n) / (sum(d**2) / n)**2 - 3.0_dp
  end subroutine moments

  recursive subroutine quicksort(a, lo, hi)
    real(dp), intent(inout) :: a(:)
    integer, intent(in) :: lo, hi
    integer :: i, j
    real(dp) :: p, t
    if (lo >= hi) return
    p = a((lo + hi) / 2)
    i = lo; j = hi
    do
      do while (a(i) < p)
        i = i + 1
      end do
      do while (a(j) > p)
        j = j - 1
      end do
      if (i >= j) exit
      t = a(i); a(i) = a(j); a(j) = t
      i = i + 1; j = j - 1
    end do
    call quicksort(a, lo, j)
    call quicksort(a, j + 1, hi)
  end subroutine quicksort

  real(dp) function quantile(sorted, q)
    real(dp), intent(in) :: sorted(:), q
    real(dp) :: h
    integer :: k
    h = (size(sorted) - 1) * q + 1
    k = int(h)
    if (k >= size(sorted)) then
      quantile = sorted(size(sorted))
    else
      quantile = sorted(k) + (h - k) * (sorted(k+1) - sorted(k))
    end if
  end function quantile
end module stats_mod

program histogram_namelist
  use stats_mod
  implicit none
  integer, parameter :: maxbins = 40, maxdata = 200
  integer :: nbins, width, ndata, i, k, ios, counts(maxbins), nout
  real(dp) :: lo, hi, data(maxdata), mean, var, skew, kurt, edges(0:maxbins), bw
  character(len=30) :: title
  character(len=1) :: mark
  logical :: cumulative, show_quantiles
  real(dp) :: qs(5)
  namelist /config/ title, nbins, lo, hi, width, mark, cumulative, show_quantiles, qs
  namelist /samples/ ndata, data

  title = 'untitled'
  nbins = 10; lo = 0; hi = 1; width = 30; mark = '*'
  cumulative = .false.; show_quantiles = .true.
  qs = (/ 0.05_dp, 0.25_dp, 0.5_dp, 0.75_dp, 0.95_dp /)
  data = 0
  ndata = 0

  read(*, nml=config, iostat=ios)
  if (ios /= 0) then
    write(*,'(a,i0)') 'config read failed: ', ios
    stop 1
  end if
  read(*, nml=samples, iostat=ios)
  if (ios /= 0) then
    write(*,'(a,i0)') 'samples read failed: ', ios
    stop 2
  end if
  nbins = min(max(nbins, 1), maxbins)

  write(*,'(a)') trim(title)
  write(*,'(a,i0,a,f8.3,a,f8.3,a,l1)') 'bins ', nbins, ' range ', lo, ' to ', hi, ' cumulative ', cumulative
  write(*, nml=config)

  bw = (hi - lo) / nbins
  edges = lo + bw * (/ (i, i = 0, maxbins) /)
  counts = 0
  nout = 0
  do i = 1, ndata
    k = int((data(i) - lo) / bw) + 1
    if (data(i) < lo .or. data(i) > hi) then
      nout = nout + 1
    else
      counts(min(k, nbins)) = counts(min(k, nbins)) + 1
    end if
  end do
  if (cumulative) then
    do k = 2, nbins
      counts(k) = counts(k) + counts(k-1)
    end do
  end if
  do k = 1, nbins
    write(*,'(f7.2,a,f7.2,a,i4,1x,a)') edges(k-1), ' -', edges(k), ' |', counts(k), &
         repeat(mark, (counts(k) * width + maxval(counts) - 1) / max(maxval(counts), 1))
  end do
  write(*,'(a,i0)') 'outside range: ', nout

  call moments(data(1:ndata), mean, var, skew, kurt)
  write(*,'(a,i0)') 'n = ', ndata
  write(*,'(a,4f10.4)') 'mean var skew kurt:', mean, var, skew, kurt
  if (show_quantiles) then
    call quicksort(data, 1, ndata)
    do k = 1, size(qs)
      write(*,'(a,f5.2,a,f9.4)') 'q', qs(k), ' =', quantile(data(1:ndata), qs(k))
    end do
    write(*,'(a,2f9.4)') 'min max', data(1), data(ndata)
  end if
end program histogram_namelist
