! Range tests on one variable: two branches to one target merged into one
! test, and bounds at the ends of the type that must stay two tests.
program mpa_b_range_tests
  implicit none
  integer :: i, n_out, n_ne, n_always, n_low, n_high
  integer(kind=2) :: h
  integer(kind=1) :: b
  integer(kind=8) :: k
  integer :: x, lo
  n_out = 0; n_ne = 0; n_always = 0; n_low = 0; n_high = 0
  do i = -3, 14
    if (i < 1 .or. i > 10) n_out = n_out + 1
    if (i < 5 .or. i > 5) n_ne = n_ne + 1
    if (i < 10 .or. i > 1) n_always = n_always + 1
    if (i <= 0 .or. i >= 11) n_low = n_low + 1
  end do
  print '(4i8)', n_out, n_ne, n_always, n_low
  call ranges(n_out)
  print '(4i8)', n_out
  n_high = 0
  do h = -300_2, 300_2, 7_2
    if (h < -100_2 .or. h > 200_2) n_high = n_high + 1
  end do
  print '(4i8)', n_high
  n_high = 0
  do b = -127_1, 126_1
    if (b < -5_1 .or. b > 100_1) n_high = n_high + 1
  end do
  print '(4i8)', n_high
  n_high = 0
  do k = -5_8, 5_8
    if (k < -3000000000_8 .or. k > 2_8) n_high = n_high + 1
  end do
  print '(4i8)', n_high
  ! Bounds at the ends of the type: x < -2147483648 and x <= huge(x).
  lo = -huge(x) - 1
  n_low = 0; n_high = 0
  do i = 1, 6
    x = lo + i - 1
    if (i > 3) x = huge(x) - i + 4
    if (x < lo .or. x > 0) n_low = n_low + 1
    if (x <= huge(x) .or. x > 5) n_high = n_high + 1
    if (x < 0 .or. x >= lo) n_always = n_always + 1
  end do
  print '(4i8)', n_low, n_high, n_always
contains
  subroutine ranges(count)
    integer, intent(out) :: count
    integer :: j
    count = 0
    do j = 1, 20
      if (j < 3) goto 10
      if (j > 17) goto 10
      cycle
10    count = count + j
    end do
  end subroutine ranges
end program mpa_b_range_tests
