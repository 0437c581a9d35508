! Units of measure: derived types with defined operators (+, -, *, / and
! .in., .faster.), defined assignment both ways and ELEMENTAL functions
! applied over arrays.
module units
  implicit none
  private
  public :: length, time, speed, operator(+), operator(-), operator(/), operator(*), &
            assignment(=), operator(.in.), operator(.faster.), meters, seconds, &
            to_kmh, km, minutes, total_length
  type length
    real :: m = 0
  end type
  type time
    real :: s = 0
  end type
  type speed
    real :: mps = 0
  end type
  interface operator(+)
    module procedure add_len, add_time
  end interface
  interface operator(-)
    module procedure sub_len
  end interface
  interface operator(/)
    module procedure len_over_time, len_over_real
  end interface
  interface operator(*)
    module procedure speed_times_time, real_times_len
  end interface
  interface assignment(=)
    module procedure len_from_real, speed_to_real
  end interface
  interface operator(.in.)
    module procedure len_in_unit
  end interface
  interface operator(.faster.)
    module procedure faster
  end interface
contains
  elemental type(length) function meters(x)
    real, intent(in) :: x
    meters%m = x
  end function
  elemental type(length) function km(x)
    real, intent(in) :: x
    km%m = 1000 * x
  end function
  elemental type(time) function seconds(x)
    real, intent(in) :: x
    seconds%s = x
  end function
  elemental type(time) function minutes(x)
    real, intent(in) :: x
    minutes%s = 60 * x
  end function
  elemental type(length) function add_len(a, b)
    type(length), intent(in) :: a, b
    add_len%m = a%m + b%m
  end function
  elemental type(length) function sub_len(a, b)
    type(length), intent(in) :: a, b
    sub_len%m = a%m - b%m
  end function
  elemental type(time) function add_time(a, b)
    type(time), intent(in) :: a, b
    add_time%s = a%s + b%s
  end function
  elemental type(speed) function len_over_time(a, t)
    type(length), intent(in) :: a
    type(time), intent(in) :: t
    len_over_time%mps = a%m / t%s
  end function
  elemental type(length) function len_over_real(a, x)
    type(length), intent(in) :: a
    real, intent(in) :: x
    len_over_real%m = a%m / x
  end function
  elemental type(length) function speed_times_time(v, t)
    type(speed), intent(in) :: v
    type(time), intent(in) :: t
    speed_times_time%m = v%mps * t%s
  end function
  elemental type(length) function real_times_len(x, a)
    real, intent(in) :: x
    type(length), intent(in) :: a
    real_times_len%m = x * a%m
  end function
  elemental subroutine len_from_real(a, x)
    type(length), intent(out) :: a
    real, intent(in) :: x
    a%m = x
  end subroutine
  elemental subroutine speed_to_real(x, v)
    real, intent(out) :: x
    type(speed), intent(in) :: v
    x = v%mps
  end subroutine
  elemental real function len_in_unit(a, unit)
    type(length), intent(in) :: a
    character(len=*), intent(in) :: unit
    select case (unit)
    case ('m');  len_in_unit = a%m
    case ('km'); len_in_unit = a%m / 1000
    case ('ft'); len_in_unit = a%m / 0.3048
    case default; len_in_unit = -1
    end select
  end function
  elemental logical function faster(a, b)
    type(speed), intent(in) :: a, b
    faster = a%mps > b%mps
  end function
  elemental real function to_kmh(v)
    type(speed), intent(in) :: v
    to_kmh = v%mps * 3.6
  end function
  type(length) function total_length(a)
    type(length), intent(in) :: a(:)
    total_length%m = sum(a%m)
  end function
end module units

program runners
  use units
  implicit none
  type(length) :: legs(4), d, extra(4)
  type(time) :: t(4), tt
  type(speed) :: v(4), vavg
  real :: raw(4), kmh(4)
  integer :: i
  character(len=6) :: names(4) = (/ 'Ana   ', 'Ben   ', 'Chidi ', 'Dana  ' /)
  legs = km((/ 1.5, 2.0, 0.8, 3.2 /))
  t = minutes((/ 6.0, 9.5, 3.0, 14.0 /)) + seconds((/ 30.0, 0.0, 45.0, 12.0 /))
  v = legs / t
  raw = v
  kmh = to_kmh(v)
  do i = 1, 4
    write (*, '(a6, f8.1, " m", f8.1, " s", f8.3, " m/s", f8.2, " km/h")') &
      names(i), legs(i) .in. 'm', t(i)%s, raw(i), kmh(i)
  end do
  d = total_length(legs)
  tt = t(1) + t(2) + t(3) + t(4)
  vavg = d / tt
  print '(a, f8.3, a, f9.2, a)', 'total ', d .in. 'km', ' km  ', d .in. 'ft', ' ft'
  print '(a, f8.3)', 'average m/s ', vavg%mps
  print '(a, 4l2)', 'faster than average:', v .faster. vavg
  print '(a, i0)', 'fastest leg: ', maxloc(raw, dim=1)
  extra = 2.0 * legs - meters(100.0)
  print '(a, 4f9.1)', 'doubled less 100 m:', extra .in. 'm'
  extra = 250.0
  print '(a, 4f7.1)', 'assigned from real:', extra%m
  d = vavg * minutes(10.0)
  print '(a, f9.2)', 'in 10 min at average: ', d .in. 'm'
  print '(a, f9.2)', 'half of that: ', (d / 2.0) .in. 'm'
  print '(a, f6.1)', 'unknown unit: ', d .in. 'mi'
end program runners
