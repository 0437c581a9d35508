program stations
  use binstats
  implicit none
  integer, parameter :: maxs = 6, maxd = 10
  real(rk) :: t(maxd, maxs), mean(maxs), sdev(maxs), dmean(maxd), dsd(maxd)
  real(rk), allocatable :: good(:)
  character(len=8) :: names(maxs)
  integer :: ns, nd, i, j, hist(5), outside, loc2(2), r(maxd)
  logical :: valid(maxd, maxs)
  integer :: flags(maxd, maxs)

  read (*, *) ns, nd
  read (*, *) names(1:ns)
  t = -999.0
  do j = 1, ns
    read (*, *) t(1:nd, j)
  end do
  valid = t > -90.0
  write (*, '(a, i0, a, i0, a)') 'stations ', ns, ', days ', nd, ':'
  write (*, '(6(1x, a8))') names(1:ns)
  write (*, '(a, 6i9)') 'valid   ', count(valid(1:nd, 1:ns), 1)
  write (*, '(a, 10i3)') 'per day ', count(valid(1:nd, 1:ns), 2)
  write (*, '(a, 6l9)') 'all ok  ', all(valid(1:nd, 1:ns), 1)
  write (*, '(a, 6l9)') 'any hot ', any(t(1:nd, 1:ns) > 30.0, 1)

  call summary(t(1:nd, 1:ns), mean(1:ns), sdev(1:ns), 1, valid(1:nd, 1:ns))
  write (*, '(a, 6f9.3)') 'mean    ', mean(1:ns)
  write (*, '(a, 6f9.3)') 'sdev    ', sdev(1:ns)
  call summary(t(1:nd, 1:ns), dmean(1:nd), dsd(1:nd), 2, valid(1:nd, 1:ns))
  write (*, '(a, 10f7.2)') 'day mean', dmean(1:nd)

  write (*, '(a, 6i9)') 'hot day ', maxloc(t(1:nd, 1:ns), 1, mask=valid(1:nd, 1:ns))
  write (*, '(a, 6i9)') 'cold day', minloc(t(1:nd, 1:ns), dim=1, mask=valid(1:nd, 1:ns))
  write (*, '(a, 10i3)') 'hot stn ', maxloc(t(1:nd, 1:ns), dim=2, mask=valid(1:nd, 1:ns))
  loc2 = maxloc(t(1:nd, 1:ns), mask=valid(1:nd, 1:ns) .and. t(1:nd, 1:ns) < 25.0)
  write (*, '(a, 2i3, a, a)') 'max <25 at', loc2, ' ', names(loc2(2))

  allocate (good(count(valid(1:nd, 1:ns))))
  good = pack(t(1:nd, 1:ns), valid(1:nd, 1:ns))
  write (*, '(a, i0, a, f8.3, a, f8.3)') 'good ', size(good), ' median ', median(good), &
       ' range ', maxval(good) - minval(good)
  call histogram(good, 0.0, 40.0, hist, outside=outside)
  write (*, '(a, 5i4, a, i0)') 'bins    ', hist, ' outside ', outside
  call histogram(good, 10.0, 30.0, hist, mask=good > 15.0, outside=outside)
  write (*, '(a, 5i4, a, i0)') 'bins>15 ', hist, ' outside ', outside
  do i = 1, size(hist)
    write (*, '(f6.1, 1x, a)') 10.0 + 4.0*(i-1), repeat('*', hist(i))
  end do

  r(1:nd) = ranks(t(1:nd, 1))
  write (*, '(a, 10i3)') 'ranks 1 ', r(1:nd)
  write (*, '(a, f8.3)') 'median ranks ', median(r(1:nd))

  flags = unpack(spread(1, 1, count(.not. valid)), .not. valid, 0)
  write (*, '(a, 10i2)') 'flag rows', sum(flags(1:nd, 1:ns), 2)
  write (*, '(a, 6f8.2)') 'anomaly 3', merge(t(3, 1:ns) - mean(1:ns), 0.0, valid(3, 1:ns))
  write (*, '(a, 6f8.2)') 'eoshift ', eoshift(mean(1:ns), 2, boundary=-1.0)
  write (*, '(a, 6f8.2)') 'cshift  ', cshift(mean(1:ns), -1)
  write (*, '(a, 4f8.2)') 'reshape ', reshape(t(1:2, 1:2), (/ 4 /), order=(/ 1 /))
end program stations
