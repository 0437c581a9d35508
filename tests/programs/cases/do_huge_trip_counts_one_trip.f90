! Under -X6 (one trip at least) DO loops of run-time bounds whose trip
! count passes HUGE run their trips; a loop of no trips over such a span
! runs one.
program do_huge_trip_counts_one_trip
  implicit none
  integer :: a, b, i, trips
  call get4(a, b)
  trips = 0
  do i = a, b
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'u1', i, trips
  trips = 0
  do i = b, a, -2
    trips = trips + 1
    if (trips == 3) exit
  end do
  print '(a, 1x, i0, 1x, i0)', 'd2', i, trips
  trips = 0
  do i = b, a
    trips = trips + 1
  end do
  print '(a, 1x, i0, 1x, i0)', 'z1', i, trips
  trips = 0
  do i = a, b, 1500000000
    trips = trips + 1
  end do
  print '(a, 1x, i0)', 'g2', trips
  call eight
contains
  ! INTEGER(8) loops whose span passes the INTEGER(8) range.
  subroutine eight
    integer(8) :: i, x, y, n
    call get8(x, y)
    n = 0
    do i = x, y, y
      n = n + 1
    end do
    print '(a, 1x, i0, 1x, i0)', 'h3', i, n
    n = 0
    do i = x, y
      n = n + 1
      if (n == 4) exit
    end do
    print '(a, 1x, i0, 1x, i0)', 'u8', i, n
    n = 0
    do i = y, x, -y
      n = n + 1
    end do
    print '(a, 1x, i0)', 'd3', n
    n = 0
    do i = y, x
      n = n + 1
    end do
    print '(a, 1x, i0, 1x, i0)', 'z8', i, n
    n = 0
    do i = x, y, 4
      n = n + 1
      if (n == 2) exit
    end do
    print '(a, 1x, i0, 1x, i0)', 'q8', i, n
  end subroutine
  subroutine get8(x, y)
    integer(8), intent(out) :: x, y
    x = -huge(x); y = huge(y)
  end subroutine
  subroutine get4(a, b)
    integer, intent(out) :: a, b
    a = -2000000000; b = 2000000000
  end subroutine
end program do_huge_trip_counts_one_trip
