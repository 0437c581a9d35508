module cal_mod
  implicit none
  character(len=9), parameter :: dnames(0:6) = (/ 'Sunday   ', 'Monday   ', 'Tuesday  ', &
       'Wednesday', 'Thursday ', 'Friday   ', 'Saturday ' /)
contains
  logical function leap(y)
    integer, intent(in) :: y
    leap = (mod(y,4) == 0 .and. mod(y,100) /= 0) .or. mod(y,400) == 0
  end function leap
  integer function mdays(y, m)
    integer, intent(in) :: y, m
    select case (m)
    case (1, 3, 5, 7:8, 10, 12)
      mdays = 31
    case (4, 6, 9, 11)
      mdays = 30
    case (2)
      if (leap(y)) then
        mdays = 29
      else
        mdays = 28
      end if
    case default
      mdays = -1
    end select
  end function mdays
  integer function jdn(y, m, d)
    integer, intent(in) :: y, m, d
    integer :: a, yy, mm
    a = (14 - m) / 12
    yy = y + 4800 - a
    mm = m + 12*a - 3
    jdn = d + (153*mm + 2)/5 + 365*yy + yy/4 - yy/100 + yy/400 - 32045
  end function jdn
  subroutine from_jdn(j, y, m, d)
    integer, intent(in) :: j
    integer, intent(out) :: y, m, d
    integer :: a, b, c, dd, e, mm
    a = j + 32044
    b = (4*a + 3) / 146097
    c = a - 146097*b/4
    dd = (4*c + 3) / 1461
    e = c - 1461*dd/4
    mm = (5*e + 2) / 153
    d = e - (153*mm + 2)/5 + 1
    m = mm + 3 - 12*(mm/10)
    y = 100*b + dd - 4800 + mm/10
  end subroutine from_jdn
  integer function dow(y, m, d)
    integer, intent(in) :: y, m, d
    dow = mod(jdn(y, m, d) + 1, 7)
  end function dow
  character(len=10) function iso(y, m, d)
    integer, intent(in) :: y, m, d
    write(iso, '(i4.4,"-",i2.2,"-",i2.2)') y, m, d
  end function iso
  function season(m) result(s)
    integer, intent(in) :: m
    character(len=6) :: s
    select case (m)
    case (12, 1:2); s = 'winter'
    case (3:5);     s = 'spring'
    case (6:8);     s = 'summer'
    case (9:11);    s = 'autumn'
    case default;   s = '?'
    end select
  end function season
end module cal_mod

program calendar
  use cal_mod
  implicit none
  integer :: y, m, d, j, k, i, cnt13
  integer :: years(6) = (/ 1900, 2000, 2023, 2024, 2100, 1600 /)
  character(len=3) :: code
  do i = 1, size(years)
    write(*,'(i5,l2,i3)') years(i), leap(years(i)), mdays(years(i), 2)
  end do
  j = jdn(2000, 1, 1)
  write(*,'(a,i8,1x,a)') 'jdn', j, trim(dnames(dow(2000,1,1)))
  do k = 0, 400, 100
    call from_jdn(j + k, y, m, d)
    write(*,'(i4,1x,a,1x,a,1x,a)') k, iso(y,m,d), dnames(dow(y,m,d)), season(m)
  end do
  write(*,'(a,i6)') 'days 1970..2038', jdn(2038,1,19) - jdn(1970,1,1)
  cnt13 = 0
  do y = 2000, 2030
    do m = 1, 12
      if (dow(y, m, 13) == 5) cnt13 = cnt13 + 1
    end do
  end do
  write(*,'(a,i4)') 'friday13', cnt13
  do m = 1, 12
    select case (mdays(2024, m))
    case (31); code = 'L'
    case (30); code = 'S'
    case (:29); code = 'F'
    end select
    write(*,'(a)', advance='no') trim(code)
  end do
  write(*,*)
  d = 0
  do m = 1, 12
    d = d + mdays(2023, m)
  end do
  write(*,'(a,i4,i4)') 'yr', d, mdays(2023, 13)
  write(*,'(a,i4,i4,i4)') 'neg', mod(-7, 3), modulo(-7, 3), -7/2
end program calendar
