program internal_records
  implicit none
  character(len=12) :: page(4)
  integer :: v(8), i, ios
  real :: r(3)
  page = (/ '  1  2  3  4', '  5  6  7  8', '1.5 2.5 3.5 ', 'end         ' /)
  read (page(1:2), '(4i3)') v
  write (*, '(a, 8i3)') 'two records ', v
  read (page, *) v(1:3)
  write (*, '(a, 3i3)') 'list from array ', v(1:3)
  read (page(3), *) r
  write (*, '(a, 3f5.1)') 'reals ', r
  page = ''
  write (page, '(3i4)') (i * 11, i = 1, 7)
  do i = 1, 4
    write (*, '(a, a, a)') '[', page(i), ']'
  end do
  write (page, '(a)', iostat=ios) 'a', 'b', 'c', 'd', 'e'
  write (*, '(a, l1)') 'overflow of records gives an error: ', ios /= 0
  read (page(1), '(i4)', iostat=ios) i
  write (*, '(a, l1)') 'letter as integer: ', ios > 0
end program internal_records
