module clock_math
  implicit none
  integer, parameter :: minutes_per_day = 1440
  character(len=3), parameter :: day_names(0:6) = &
       (/ 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun' /)
contains
  ! minute offset (may be negative) from Monday 00:00 of week 0
  subroutine split_time(t, week, day, hh, mm)
    integer, intent(in) :: t
    integer, intent(out) :: week, day, hh, mm
    integer :: m
    week = floor_div(t, 7 * minutes_per_day)
    m = modulo(t, 7 * minutes_per_day)
    day = m / minutes_per_day
    m = mod(m, minutes_per_day)
    hh = m / 60
    mm = mod(m, 60)
  end subroutine split_time
  integer function floor_div(a, b)
    integer, intent(in) :: a, b
    floor_div = (a - modulo(a, b)) / b
  end function floor_div
  character(len=10) function shift_name(hh)
    integer, intent(in) :: hh
    select case (hh)
    case (:5)
       shift_name = 'night'
    case (6:11)
       shift_name = 'morning'
    case (12, 13)
       shift_name = 'lunch'
    case (14:17)
       shift_name = 'afternoon'
    case (18:)
       shift_name = 'evening'
    end select
  end function shift_name
  character(len=8) function day_kind(day)
    integer, intent(in) :: day
    select case (day)
    case (0:4)
       day_kind = 'weekday'
    case (5, 6)
       day_kind = 'weekend'
    case default
       day_kind = '?'
    end select
  end function day_kind
end module clock_math

program scheduler
  use clock_math
  implicit none
  integer, parameter :: njobs = 9
  integer :: start(njobs), period(njobs), t, i, k, week, day, hh, mm, next
  integer :: per_kind(2), per_shift(5)
  character(len=10) :: s
  start  = (/ -1, -61, -1441, -10081, 0, 725, 9999, -20160, 4321 /)
  period = (/ 90, -45, 1440, 600, 10080, -1500, 333, 7, 2880 /)
  print '(a)', ' job    start  wk day hh:mm shift      kind'
  do i = 1, njobs
     call split_time(start(i), week, day, hh, mm)
     write (*, '(i4,i9,i4,1x,a3,1x,i2.2,":",i2.2,1x,a10,1x,a)') i, start(i), week, &
          day_names(day), hh, mm, s_of(hh), trim(day_kind(day))
  end do
  print '(a)', 'mod versus modulo'
  do t = -7, 7, 2
     print '(i4,4i5)', t, mod(t, 3), modulo(t, 3), mod(t, -3), modulo(t, -3)
  end do
  ! occurrences of each job in week 0, walking forward or backward by |period|
  per_kind = 0
  per_shift = 0
  do i = 1, njobs
     k = 0
     next = start(i) + modulo(-start(i), abs(period(i)))
     do t = next, 7 * minutes_per_day - 1, abs(period(i))
        call split_time(t, week, day, hh, mm)
        if (week /= 0) cycle
        k = k + 1
        select case (day_kind(day))
        case ('weekday')
           per_kind(1) = per_kind(1) + 1
        case ('weekend')
           per_kind(2) = per_kind(2) + 1
        end select
        s = shift_name(hh)
        select case (s)
        case ('night');     per_shift(1) = per_shift(1) + 1
        case ('morning');   per_shift(2) = per_shift(2) + 1
        case ('lunch');     per_shift(3) = per_shift(3) + 1
        case ('afternoon'); per_shift(4) = per_shift(4) + 1
        case default;       per_shift(5) = per_shift(5) + 1
        end select
     end do
     print '(a,i0,a,i0)', 'job ', i, ' runs in week 0: ', k
  end do
  print '(a,2i6)', 'weekday/weekend ', per_kind
  print '(a,5i6)', 'by shift ', per_shift
  print '(a,i0)', 'total ', sum(per_shift)
  print '(a,3i6)', 'floor_div ', floor_div(-1, 60), floor_div(-60, 60), floor_div(59, 60)
contains
  character(len=10) function s_of(h)
    integer, intent(in) :: h
    s_of = shift_name(h)
  end function s_of
end program scheduler
