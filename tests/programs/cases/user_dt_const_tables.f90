! Named-constant arrays of derived type: component sections of constants,
! their elements in SELECT CASE and DO bounds, SIZE of a constant array in
! a declaration, internal WRITE into character components and elements
! of character array components, and READ of component lists with
! implied DOs.
module units_table
  implicit none
  type unit_def
    character(len=3) :: sym
    real :: to_si
    integer :: dim
  end type unit_def
  type(unit_def), parameter :: units(6) = (/ &
       unit_def('m  ', 1.0, 1), unit_def('km ', 1000.0, 1), unit_def('in ', 0.0254, 1), &
       unit_def('s  ', 1.0, 2), unit_def('min', 60.0, 2), unit_def('h  ', 3600.0, 2) /)
  integer, parameter :: nunits = size(units)
  type range_t
    integer :: lo, hi
  end type range_t
  type(range_t), parameter :: dims(2) = (/ range_t(1, 3), range_t(4, 6) /)
  type report
    character(len=20) :: title
    character(len=24) :: lines(4)
    integer :: used = 0
  end type report
contains
  integer function find(sym)
    character(len=*), intent(in) :: sym
    integer :: i
    find = 0
    do i = 1, nunits
      if (units(i)%sym == sym) then
        find = i
        return
      end if
    end do
  end function find

  real function convert(x, from, to)
    real, intent(in) :: x
    character(len=*), intent(in) :: from, to
    integer :: a, b
    a = find(from)
    b = find(to)
    if (a == 0 .or. b == 0) then
      convert = -1.0
    else if (units(a)%dim /= units(b)%dim) then
      convert = -2.0
    else
      convert = x * units(a)%to_si / units(b)%to_si
    end if
  end function convert

  character(len=8) function dim_name(d)
    integer, intent(in) :: d
    select case (d)
    case (1)
      dim_name = 'length'
    case (2)
      dim_name = 'time'
    case default
      dim_name = '?'
    end select
  end function dim_name

  subroutine add_line(r, text)
    type(report), intent(inout) :: r
    character(len=*), intent(in) :: text
    if (r%used == size(r%lines)) return
    r%used = r%used + 1
    r%lines(r%used) = text
  end subroutine add_line
end module units_table

program const_tables
  use units_table
  implicit none
  type(report) :: rep
  real :: factors(nunits)
  integer :: i, d
  type(unit_def) :: parsed(3)
  character(len=60) :: buf

  write (*, '(a,6(1x,a))') 'symbols', units%sym
  write (*, '(a,6i2)') 'dims   ', units%dim
  factors = units%to_si
  write (*, '(a,6es10.2)') 'factors', factors
  write (*, '(a,3(1x,a))') 'time units', units(dims(2)%lo:dims(2)%hi)%sym
  do d = 1, size(dims)
    write (*, '(a,a)', advance='no') dim_name(units(dims(d)%lo)%dim), ':'
    do i = dims(d)%lo, dims(d)%hi
      write (*, '(1x,a,"=",f0.4)', advance='no') trim(units(i)%sym), units(i)%to_si
    end do
    write (*, *)
  end do
  write (*, '(a,f10.3)') '5 km in in ', convert(5.0, 'km', 'in')
  write (*, '(a,f10.3)') '90 min in h', convert(90.0, 'min', 'h')
  write (*, '(a,f10.3)') 'm to s     ', convert(1.0, 'm', 's')
  write (*, '(a,f10.3)') 'bad symbol ', convert(1.0, 'ft', 'm')

  rep%title = 'conversions'
  write (rep%lines(1), '(a,f8.2)') 'marathon km ', convert(26.2188, 'km', 'm') / 1000.0
  do i = 2, 4
    write (buf, '(i0,a,f0.1,a)') i * 15, ' min = ', convert(real(i * 15), 'min', 's'), ' s'
    call add_line(rep, trim(buf))
  end do
  rep%used = rep%used + 0
  call add_line(rep, 'one too many')
  write (*, '(a,a,i2)') trim(rep%title), ':', rep%used
  do i = 1, size(rep%lines)
    write (*, '(2x,a)') rep%lines(i)
  end do
  write (rep%title(13:), '(i0)') rep%used
  write (*, '(a)') rep%title

  buf = 'ms  0.001 1  us  1e-6 2 yd 0.9144 1'
  read (buf, *) (parsed(i)%sym, parsed(i)%to_si, parsed(i)%dim, i = 1, 3)
  do i = 1, 3
    write (*, '(a3,es12.4,i3,1x,a)') parsed(i)%sym, parsed(i)%to_si, parsed(i)%dim, &
         trim(dim_name(parsed(i)%dim))
  end do
end program const_tables
