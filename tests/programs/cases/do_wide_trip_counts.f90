! DO loops of INTEGER(4) run-time parameters whose span end - start + step
! passes the INTEGER(4) range: the trip count is still exact.
program do_wide_trip_counts
  implicit none
    integer, parameter :: lo = -huge(1) - 1, hi = huge(1)
  integer :: starts(12), ends(12), steps(12), k
  integer(1) :: b1, b2
  starts = (/ -2000000000,  2000000000, -hi,  hi, 0, 5, lo, hi, -1000, 7, 100, 2000000000 /)
  ends   = (/  2000000000, -2000000000,  hi, -hi, 0, 1, hi, lo,  1000, 7, 1,    -2000000000 /)
  steps  = (/  1000000000, -1000000000,  1073741824, -1073741824, 5, -2, hi, lo, -3, lo, 1, 1 /)
  do k = 1, size(starts)
    call show(starts(k), ends(k), steps(k))
  end do
  call narrow(-100_1, 100_1, 50_1)
  b1 = 127
  b2 = -b1 - 1_1
  call narrow(b1, b2, -b1)
  call narrow2(-32000_2, 32000_2, 16000_2)
contains
  subroutine show(m1, m2, m3)
    integer, intent(in) :: m1, m2, m3
    integer :: i, n, last
    n = 0
    last = 0
    do i = m1, m2, m3
      n = n + 1
      last = i
      if (n > 10) exit
    end do
    print '(3i13, 2i13)', m1, m2, m3, n, last
  end subroutine
  subroutine narrow(m1, m2, m3)
    integer(1), intent(in) :: m1, m2, m3
    integer(1) :: i
    integer :: n
    n = 0
    do i = m1, m2, m3
      n = n + 1
    end do
    print '(3i6, i4)', m1, m2, m3, n
  end subroutine
  subroutine narrow2(m1, m2, m3)
    integer(2), intent(in) :: m1, m2, m3
    integer(2) :: i
    integer :: n
    n = 0
    do i = m1, m2, m3
      n = n + 1
    end do
    print '(3i8, i4)', m1, m2, m3, n
  end subroutine
end program do_wide_trip_counts
