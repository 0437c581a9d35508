module calendar_days
  implicit none
  private
  public :: date, days_from_civil, civil_from_days, weekday, is_leap, month_len, fmt_date, &
            operator(+), operator(-), operator(<), day_of_year, iso_week
  character(len=3), parameter, public :: wd_name(0:6) = (/ 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun' /)

  type date
    integer :: y = 1970, m = 1, d = 1
  end type date

  interface operator(+)
    module procedure date_plus
  end interface
  interface operator(-)
    module procedure date_diff
  end interface
  interface operator(<)
    module procedure date_lt
  end interface

contains

  elemental logical function is_leap(y)
    integer, intent(in) :: y
    is_leap = (modulo(y, 4) == 0 .and. modulo(y, 100) /= 0) .or. modulo(y, 400) == 0
  end function is_leap

  elemental integer function month_len(y, m)
    integer, intent(in) :: y, m
    integer, parameter :: ml(12) = (/ 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 /)
    month_len = ml(m)
    if (m == 2 .and. is_leap(y)) month_len = 29
  end function month_len

  ! days since 1970-01-01; works for negative years through MODULO and floor division
  elemental integer function days_from_civil(dt)
    type(date), intent(in) :: dt
    integer :: y, era, yoe, doy, doe, mp
    y = dt%y
    if (dt%m <= 2) y = y - 1
    era = (y - modulo(y, 400)) / 400
    yoe = y - era * 400
    mp = modulo(dt%m + 9, 12)
    doy = (153 * mp + 2) / 5 + dt%d - 1
    doe = yoe * 365 + yoe / 4 - yoe / 100 + doy
    days_from_civil = era * 146097 + doe - 719468
  end function days_from_civil

  elemental type(date) function civil_from_days(z0)
    integer, intent(in) :: z0
    integer :: z, era, doe, yoe, doy, mp
    z = z0 + 719468
    era = (z - modulo(z, 146097)) / 146097
    doe = z - era * 146097
    yoe = (doe - doe/1460 + doe/36524 - doe/146096) / 365
    doy = doe - (365*yoe + yoe/4 - yoe/100)
    mp = (5*doy + 2) / 153
    civil_from_days%d = doy - (153*mp + 2)/5 + 1
    civil_from_days%m = mp + 3
    if (mp >= 10) civil_from_days%m = mp - 9
    civil_from_days%y = yoe + era * 400
    if (civil_from_days%m <= 2) civil_from_days%y = civil_from_days%y + 1
  end function civil_from_days

  elemental integer function weekday(dt)
    type(date), intent(in) :: dt
    weekday = modulo(days_from_civil(dt) + 3, 7)     ! 1970-01-01 was a Thursday
  end function weekday

  elemental integer function day_of_year(dt)
    type(date), intent(in) :: dt
    day_of_year = days_from_civil(dt) - days_from_civil(date(dt%y, 1, 1)) + 1
  end function day_of_year

  elemental integer function iso_week(dt)
    type(date), intent(in) :: dt
    integer :: thursday
    type(date) :: th
    thursday = days_from_civil(dt) - weekday(dt) + 3
    th = civil_from_days(thursday)
    iso_week = (day_of_year(th) - 1) / 7 + 1
  end function iso_week

  elemental type(date) function date_plus(dt, n)
    type(date), intent(in) :: dt
    integer, intent(in) :: n
    date_plus = civil_from_days(days_from_civil(dt) + n)
  end function date_plus

  elemental integer function date_diff(a, b)
    type(date), intent(in) :: a, b
    date_diff = days_from_civil(a) - days_from_civil(b)
  end function date_diff

  elemental logical function date_lt(a, b)
    type(date), intent(in) :: a, b
    date_lt = days_from_civil(a) < days_from_civil(b)
  end function date_lt

  function fmt_date(dt) result(s)
    type(date), intent(in) :: dt
    character(len=14) :: s
    if (dt%y < 0) then
      write (s, '(i5.4,a,i2.2,a,i2.2)') dt%y, '-', dt%m, '-', dt%d
    else
      write (s, '(i4.4,a,i2.2,a,i2.2)') dt%y, '-', dt%m, '-', dt%d
    end if
    s = adjustl(s)
  end function fmt_date
end module calendar_days
