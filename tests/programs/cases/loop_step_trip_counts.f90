! DO loops of steps 2, -2 and 3 over bounds known only at run time: two
! loops over one range fuse, loops whose steps or trip counts differ, or
! whose second body reads an element the first writes later, stay apart;
! zero-trip loops leave the arrays and DO variables as Fortran says.
subroutine run(lo_in, hi_in)
  implicit none
  integer, intent(in) :: lo_in, hi_in
  integer :: lo, hi, i, j
  integer :: a(0:45), b(0:45), c(0:45), d(0:45)
  lo = lo_in
  hi = hi_in
  a = 0
  b = 0
  c = 0
  d = 0
  print '(a, 2(1x, i0))', 'range', lo, hi
  ! Step 2: one range.
  do i = lo, hi, 2
    a(i) = 3 * i
  end do
  do i = lo, hi, 2
    b(i) = a(i) + 1
  end do
  print '(a, 3(1x, i0))', 'two', sum(a), sum(b), i
  ! Step 2: the odd neighbour of an element is one the first loop never writes.
  do i = lo, hi, 2
    c(i) = i + 5
  end do
  do i = lo, hi, 2
    d(i) = c(i + 1) + c(i)
  end do
  print '(a, 3(1x, i0))', 'neighbour', sum(c), sum(d), i
  ! Step -2 with two DO variables.
  do i = hi, lo, -2
    a(i) = a(i) + i
  end do
  do j = hi, lo, -2
    b(j) = a(j) * 2
  end do
  print '(a, 4(1x, i0))', 'down', sum(a), sum(b), i, j
  ! Step 3.
  do i = lo, hi, 3
    c(i) = c(i) + 1
  end do
  do i = lo, hi, 3
    d(i) = c(i) - d(i)
  end do
  print '(a, 3(1x, i0))', 'three', sum(c), sum(d), i
  ! Steps that differ.
  do i = lo, hi, 2
    a(i) = -i
  end do
  do i = lo, hi, 3
    b(i) = a(i + 1) + a(i)
  end do
  print '(a, 3(1x, i0))', 'steps', sum(a), sum(b), i
  ! Trip counts that differ.
  do i = lo, hi, 2
    c(i) = 7
  end do
  do i = lo, hi - 1, 2
    d(i) = c(i) + d(i + 2)
  end do
  print '(a, 3(1x, i0))', 'trips', sum(c), sum(d), i
  ! The second body reads what the first writes in a later iteration.
  do i = lo, hi, 2
    a(i) = i
  end do
  do i = lo, hi, 2
    b(i) = a(i + 2)
  end do
  print '(a, 3(1x, i0))', 'later', sum(a), sum(b), i
end subroutine run

! INTEGER(8) DO variables count their trips in INTEGER(8).
subroutine run8(lo_in, hi_in)
  implicit none
  integer(8), intent(in) :: lo_in, hi_in
  integer(8) :: lo, hi, i
  integer :: a(0:45), b(0:45)
  lo = lo_in
  hi = hi_in
  a = 0
  b = 0
  do i = hi, lo, -3
    a(i) = int(i) * 2
  end do
  do i = hi, lo, -3
    b(i) = a(i) + a(i + 1)
  end do
  print '(a, 3(1x, i0))', 'eight', sum(a), sum(b), i
end subroutine run8

program loop_step_trip_counts
  implicit none
  call run(1, 20)
  call run(2, 17)
  call run(4, 4)
  call run(5, 4)
  call run(7, 40)
  call run8(1_8, 20_8)
  call run8(3_8, 2_8)
  call run8(9_8, 44_8)
end program loop_step_trip_counts
