! Julian day numbers, ISO weeks and Easter, printed through a range of
! edit descriptors; dates parsed back with internal READ under BN and BZ.
module julian_dates
  implicit none
  private
  public :: jdn, from_jdn, iso_week, easter, dow, days_between
  character(len=3), parameter, public :: mon3(12) = (/ 'Jan','Feb','Mar','Apr','May','Jun', &
       'Jul','Aug','Sep','Oct','Nov','Dec' /)
contains
  integer function jdn(y, m, d)
    integer, intent(in) :: y, m, d
    integer :: a, yy, mm
    a = (14 - m) / 12
    yy = y + 4800 - a
    mm = m + 12 * a - 3
    jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045
  end function jdn

  subroutine from_jdn(j, y, m, d)
    integer, intent(in) :: j
    integer, intent(out) :: y, m, d
    integer :: a, b, c, dd, e, mm
    a = j + 32044
    b = (4 * a + 3) / 146097
    c = a - 146097 * b / 4
    dd = (4 * c + 3) / 1461
    e = c - 1461 * dd / 4
    mm = (5 * e + 2) / 153
    d = e - (153 * mm + 2) / 5 + 1
    m = mm + 3 - 12 * (mm / 10)
    y = 100 * b + dd - 4800 + mm / 10
  end subroutine from_jdn

  integer function dow(j)          ! 1 = Monday .. 7 = Sunday
    integer, intent(in) :: j
    dow = modulo(j, 7) + 1
  end function dow

  subroutine iso_week(y, m, d, wy, wk)
    integer, intent(in) :: y, m, d
    integer, intent(out) :: wy, wk
    integer :: j, thursday, jan1
    j = jdn(y, m, d)
    thursday = j - dow(j) + 4
    call from_jdn(thursday, wy, wk, jan1)
    jan1 = jdn(wy, 1, 1)
    wk = (thursday - jan1) / 7 + 1
  end subroutine iso_week

  subroutine easter(y, m, d)       ! Gregorian, anonymous algorithm
    integer, intent(in) :: y
    integer, intent(out) :: m, d
    integer :: a, b, c, dd, e, f, g, h, i, k, l, mm
    a = mod(y, 19); b = y / 100; c = mod(y, 100)
    dd = b / 4; e = mod(b, 4); f = (b + 8) / 25; g = (b - f + 1) / 3
    h = mod(19 * a + b - dd - g + 15, 30)
    i = c / 4; k = mod(c, 4)
    l = modulo(32 + 2 * e + 2 * i - h - k, 7)
    mm = (a + 11 * h + 22 * l) / 451
    m = (h + l - 7 * mm + 114) / 31
    d = mod(h + l - 7 * mm + 114, 31) + 1
  end subroutine easter

  integer function days_between(y1, m1, d1, y2, m2, d2)
    integer, intent(in) :: y1, m1, d1, y2, m2, d2
    days_between = jdn(y2, m2, d2) - jdn(y1, m1, d1)
  end function days_between
end module julian_dates

program datefmt
  use julian_dates
  implicit none
  character(len=9), parameter :: wday(7) = (/ 'Monday   ','Tuesday  ','Wednesday', &
       'Thursday ','Friday   ','Saturday ','Sunday   ' /)
  integer :: j, y, m, d, wy, wk, k, yrs(6), n1, n2
  character(len=20) :: buf
  character(len=40) :: line
  real :: frac
  double precision :: mjd

  j = jdn(2000, 1, 1)
  write (*, '(a,i0,a,a)') 'JDN 2000-01-01 = ', j, ', a ', trim(wday(dow(j)))
  call from_jdn(j + 10000, y, m, d)
  write (*, '(a,i4.4,a1,i2.2,a1,i2.2)') '10000 days later: ', y, '-', m, '-', d
  write (*, '(a,i0)') 'days 1969-07-20 to 2026-12-21: ', days_between(1969, 7, 20, 2026, 12, 21)
  write (*, '(a,i0)') 'days in 1900 / 2000: ', jdn(1901,1,1) - jdn(1900,1,1)
  write (*, '(a,i0)') '                     ', jdn(2001,1,1) - jdn(2000,1,1)

  ! round trip over a range of days
  k = 0
  do j = jdn(1899, 12, 25), jdn(1900, 3, 5)
    call from_jdn(j, y, m, d)
    if (jdn(y, m, d) /= j) k = k + 1
  end do
  write (*, '(a,i0)') 'round-trip failures: ', k

  write (*, '(a)') 'ISO weeks:'
  call iso_week(2026, 12, 21, wy, wk); write (*, '(t3,a,t20,i4,a2,i2.2)') '2026-12-21', wy, '-W', wk
  call iso_week(2027, 1, 1, wy, wk);   write (*, '(t3,a,t20,i4,a2,i2.2)') '2027-01-01', wy, '-W', wk
  call iso_week(2020, 12, 31, wy, wk); write (*, '(t3,a,t20,i4,a2,i2.2)') '2020-12-31', wy, '-W', wk
  call iso_week(2008, 12, 29, wy, wk); write (*, '(t3,a,t20,i4,a2,i2.2)') '2008-12-29', wy, '-W', wk

  yrs = (/ 1961, 2000, 2008, 2019, 2025, 2038 /)
  write (*, '(a)') 'Easter Sundays:'
  do k = 1, size(yrs)
    call easter(yrs(k), m, d)
    write (*, '(i6,1x,a3,i3,tl9,a1,tr10,a)') yrs(k), mon3(m), d, '*', trim(wday(dow(jdn(yrs(k), m, d))))
  end do

  ! day fractions and modified Julian date, several real editings
  frac = (13.0 * 3600.0 + 30.0 * 60.0) / 86400.0
  mjd = dble(jdn(2026, 12, 21)) - 2400000.5d0 + frac
  write (*, '(a,f10.4)') 'MJD  F10.4  : ', mjd
  write (*, '(a,es14.6)') 'MJD  ES14.6 : ', mjd
  write (*, '(a,e12.4)') 'MJD  E12.4  : ', mjd
  write (*, '(a,g14.6)') 'MJD  G14.6  : ', mjd
  write (*, '(a,g12.4)') 'frac G12.4  : ', frac
  write (*, '(a,g12.4)') 'tiny G12.4  : ', frac * 1.0e-6
  write (*, '(a,sp,i5,f8.2,ss,i5,f8.2)') 'SP/SS: ', 42, 2.5, 42, 2.5
  write (*, '(a,sp,3i4)') 'signed offsets:', -3, 0, 7
  write (*, '(a,i0,1x,i0,1x,i0)') 'I0: ', 0, -17, 123456789
  write (*, '(a,i6.4,a,i3.3)') 'Iw.m: [', 42, '] [', 7

  ! a table with tabs
  write (*, '(a)') 'month table:'
  do m = 1, 12, 3
    n1 = jdn(2026, m + 1, 1) - jdn(2026, m, 1)
    if (m == 12) n1 = 31
    write (*, '(t2,a3,t8,i2,t12,a,t22,a)') mon3(m), n1, 'starts', trim(wday(dow(jdn(2026, m, 1))))
  end do

  ! parsing dates from text with blanks: BN ignores them, BZ makes zeros
  buf = '2026 1 2 2 1'
  read (buf, '(bn,i4,1x,i2,1x,i2)') y, m, d
  write (*, '(a,3i6)') 'BN read: ', y, m, d
  read (buf, '(bz,i4,1x,i2,1x,i2)') y, m, d
  write (*, '(a,3i6)') 'BZ read: ', y, m, d
  buf = ' 1 5'
  read (buf, '(bz,i4)') n1
  read (buf, '(bn,i4)') n2
  write (*, '(a,i0,a,i0)') 'BZ/BN of " 1 5": ', n1, ' / ', n2
  buf = '12.5  3'
  read (buf, '(bz,f7.2)') frac
  write (*, '(a,f10.3)') 'BZ real: ', frac
  read (buf, '(bn,f7.2)') frac
  write (*, '(a,f10.3)') 'BN real: ', frac
  line = '2024-02-29T23:59'
  read (line, '(i4,1x,i2,1x,i2,1x,i2,1x,i2)') y, m, d, n1, n2
  write (*, '(a,i0,a,a3,a,i0,a,i2.2,a1,i2.2)') 'parsed: ', d, ' ', mon3(m), ' ', y, ' at ', n1, ':', n2
  write (line, '(i4.4,2i2.2)') y, m, d
  write (*, '(a,a)') 'compact: ', trim(line)
  read (line(5:6), '(i2)') k
  write (*, '(a,i0)') 'month back: ', k
end program datefmt
