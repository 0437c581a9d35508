! Branches on stored compare results, NaN operands included: the folded
! compare-and-branch must keep the sense of each compare.
subroutine pick(a, b, k)
  real :: a, b
  integer :: k
  logical :: l
  l = a < b
  if (l) then
    k = 1
  else
    k = 2
  end if
end subroutine

subroutine pick_not(a, b, k)
  real(8) :: a, b
  integer :: k
  logical :: l
  l = a >= b
  if (.not. l) then
    k = 3
  else
    k = 4
  end if
end subroutine

subroutine pick_eq(a, b, k)
  real :: a, b
  integer :: k
  logical :: l
  l = a /= b
  if (l) k = k + 10
  l = a == b
  if (l) k = k + 100
end subroutine

subroutine ipick(i, j, k)
  integer :: i, j, k
  logical :: l
  l = i > j
  if (l) then
    k = 5
  else
    k = 6
  end if
end subroutine

program compare_branch
  implicit none
  real :: x(4), nan
  real(8) :: d(3)
  integer :: i, j, k, n(3)
  nan = transfer(2143289344, 1.0)
  x = (/1.0, 2.0, nan, 2.0/)
  do i = 1, 4
    do j = 1, 4
      call pick(x(i), x(j), k)
      write (*, '(i2)', advance='no') k
      k = 0
      call pick_eq(x(i), x(j), k)
      write (*, '(i4)', advance='no') k
    end do
    write (*, *)
  end do
  d = (/1.0d0, real(nan, 8), -1.0d0/)
  do i = 1, 3
    do j = 1, 3
      call pick_not(d(i), d(j), k)
      write (*, '(i2)', advance='no') k
    end do
  end do
  write (*, *)
  n = (/-5, 0, 7/)
  do i = 1, 3
    do j = 1, 3
      call ipick(n(i), n(j), k)
      write (*, '(i2)', advance='no') k
    end do
  end do
  write (*, *)
end program
