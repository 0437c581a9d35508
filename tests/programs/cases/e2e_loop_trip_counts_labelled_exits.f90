module loop_kernels
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
contains
  integer function trips(a, b, c)
    integer, intent(in) :: a, b, c
    integer :: i
    trips = 0
    do i = a, b, c
      trips = trips + 1
    end do
  end function trips
  integer(i8) function trips8(a, b, c)
    integer(i8), intent(in) :: a, b, c
    integer(i8) :: i
    trips8 = 0
    do i = a, b, c
      trips8 = trips8 + 1
      if (trips8 > 100) exit
    end do
  end function trips8
  subroutine search(a, target, row, col)
    integer, intent(in) :: a(:,:), target
    integer, intent(out) :: row, col
    integer :: i, j
    row = 0; col = 0
    outer: do j = 1, size(a, 2)
      inner: do i = 1, size(a, 1)
        if (a(i, j) < 0) cycle outer
        if (a(i, j) == target) then
          row = i; col = j
          exit outer
        end if
      end do inner
    end do outer
  end subroutine search
end module loop_kernels

program loop_control
  use loop_kernels
  implicit none
  integer :: i, j, k, n, step, s, grid(4, 5), r, c, hits
  integer(i8) :: big
  real :: acc, xs(0:9)
  write (*, '(a,6i5)') 'trips', trips(1, 10, 3), trips(10, 1, -4), trips(5, 4, 1), trips(1, 1, 7), &
        trips(-3, 3, 2), trips(huge(1) - 5, huge(1), 2)
  write (*, '(a,3i5)') 'trips8', trips8(huge(1_i8) - 10_i8, huge(1_i8), 3_i8), &
        trips8(-huge(1_i8), -huge(1_i8) + 4_i8, 1_i8), trips8(4294967290_i8, 4294967300_i8, 5_i8)
  n = 10; step = 2; s = 0
  do i = 1, n, step
    n = 3; step = 100
    s = s + i
  end do
  write (*, '(a,3i5)') 'bounds fixed at start', s, n, i
  k = 0
  do i = 1, 4
    do j = i, 4
      if (mod(i + j, 3) == 0) cycle
      k = k + i * j
    end do
  end do
  write (*, '(a,i6)') 'triangular', k
  grid = reshape((/ (mod(7 * i, 11) - 1, i = 1, 20) /), shape(grid))
  call search(grid, 9, r, c)
  write (*, '(a,2i3)') 'found 9 at', r, c
  call search(grid, 4, r, c)
  write (*, '(a,2i3)') 'found 4 at', r, c
  acc = 0
  i = 0
  do while (acc < 10.0 .and. i < 100)
    i = i + 1
    acc = acc + 1.0 / i
    if (mod(i, 1000) == 0) exit
  end do
  write (*, '(a,i4,f8.4)') 'harmonic', i, acc
  xs = (/ (real(i) ** 2, i = 0, 9) /)
  hits = 0
  do i = 9, 0, -3
    hits = hits + nint(xs(i))
  end do
  write (*, '(a,i5)') 'backwards', hits
  big = 0
  do i = 1, 40
    big = big + ishft(1_i8, i)
  end do
  write (*, '(a,i16)') 'sum of powers', big
  k = 0
  do 10 i = 1, 3
    do 10 j = 1, 3
      k = k + 10 * i + j
10 continue
  write (*, '(a,i5)') 'shared end', k
  k = 0
  do
    k = k + 1
    if (k * k > 50) exit
  end do
  write (*, '(a,i4,i4)') 'plain do', k, i
  write (*, '(a,10i3)') 'implied', ((i * j, j = 1, i), i = 1, 4)
end program loop_control
