program e2e_calendar_elemental_modulo
  use calendar_days
  implicit none
  type(date) :: days(6), d0, cur
  integer :: z(6), i, k, wd, line_pos
  character(len=40) :: line
  character(len=8) :: hhmm
  integer :: mins
  days = (/ date(1970, 1, 1), date(2000, 2, 29), date(1999, 12, 31), date(2024, 3, 1), &
            date(1600, 3, 1), date(-1, 12, 31) /)
  z = days_from_civil(days)
  do i = 1, size(days)
    print '(a14,i9,1x,a3,i4)', fmt_date(days(i)), z(i), wd_name(weekday(days(i))), day_of_year(days(i))
  end do
  print '(a,l2)', 'round trip:', all(days_from_civil(civil_from_days(z)) == z)
  print '(a,12i3)', 'leap 1896..1907:', merge(1, 0, is_leap((/ (i, i = 1896, 1907) /)))
  print '(a,12i3)', 'feb lengths:', month_len((/ 1900, 2000, 2023, 2024, 2100, 2400, &
        1, 4, 100, 400, -4, -100 /), 2)
  print '(a,i6)', 'days 2000-01-01 .. 2024-12-31:', date(2024, 12, 31) - date(2000, 1, 1)
  cur = date(2023, 12, 25) + 10
  print '(a,a)', 'christmas + 10: ', trim(fmt_date(cur))
  cur = date(2024, 3, 1) + (-1)
  print '(a,a)', 'day before 2024-03-01: ', trim(fmt_date(cur))
  print '(a,l2,l2)', 'ordering:', date(1999, 12, 31) < date(2000, 1, 1), date(2000, 1, 2) < date(2000, 1, 1)
  print '(a,6i3)', 'iso weeks:', iso_week((/ date(2021, 1, 3), date(2021, 1, 4), date(2020, 12, 31), &
        date(2026, 12, 31), date(2027, 1, 1), date(2015, 12, 28) /))
  ! a month calendar built with internal writes
  d0 = date(2026, 2, 1)
  print '(a)', ' February 2026'
  print '(a)', ' Mo Tu We Th Fr Sa Su'
  line = ''
  wd = weekday(d0)
  line_pos = 3 * wd + 1
  do k = 1, month_len(d0%y, d0%m)
    write (line(line_pos:line_pos+2), '(i3)') k
    line_pos = line_pos + 3
    if (modulo(wd + k, 7) == 0 .or. k == month_len(d0%y, d0%m)) then
      print '(a)', trim(line)
      line = ''
      line_pos = 1
    end if
  end do
  ! clock arithmetic with MODULO on negative offsets
  do i = -3, 3
    mins = modulo(7*60 + 45 + i * 500, 24 * 60)
    write (hhmm, '(i2.2,":",i2.2)') mins / 60, mod(mins, 60)
    write (*, '(a,i3,2a)', advance='no') ' shift', i, ' -> ', hhmm(1:5)
    if (modulo(i, 2) == 0) write (*, '(a)') ''
  end do
  write (*, '(a)') ''
  print '(a,4i4)', 'modulo/mod signs:', modulo(-7, 3), mod(-7, 3), modulo(7, -3), mod(7, -3)
end program e2e_calendar_elemental_modulo
