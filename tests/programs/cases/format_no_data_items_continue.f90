! A FORMAT without a data edit descriptor given an I/O list of several
! items: message 162 (a warning) is reported and the statement ends, so
! the following I/O statements run; with IOSTAT= the value is stored.
program format_no_data_items_continue
  implicit none
  type pair
    integer :: a, b
  end type
  character(len=12) :: fmt
  integer :: i, j, v(3), ios
  type(pair) :: p
  i = 1
  j = 2
  v = 3
  p = pair(4, 5)
  fmt = '("x")'
  write (*, fmt) i, j
  print *, 'after two scalars'
  write (*, fmt) v, i
  print *, 'after an array and a scalar'
  write (*, fmt) p, j
  print *, 'after a structure and a scalar'
  write (*, fmt, iostat=ios) i, j
  print *, 'iostat', ios
end program
