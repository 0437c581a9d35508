! Counted loops whose count branch may become a compare of the DO variable
! against its final value. The loops ending at the INTEGER(4) limits must
! keep their trip counts (the DO variable's last increment leaves the
! kind's range, so a compare against the final value cannot stand in for
! the count). Expected: the trip counts of the DO rule.
subroutine up_to_top(k, s)
  integer :: i, k, s
  k = 0
  s = 0
  do i = huge(i) - 5, huge(i)
    k = k + 1
    s = s + mod(i, 7)
  end do
end subroutine

subroutine down_to_bottom(k, s)
  integer :: i, k, s
  k = 0
  s = 0
  do i = -huge(i) + 3, -huge(i) - 1, -1
    k = k + 1
    s = s + mod(i, 5)
  end do
end subroutine

subroutine steps(a, k)
  integer :: i, k
  real :: a(100)
  k = 0
  do i = 1, 100
    a(i) = real(i)
  end do
  do i = 10, 1, -3
    k = k * 10 + i
  end do
  do i = 3, 20, 4
    a(i) = -a(i)
  end do
end subroutine

program counted_loops
  implicit none
  integer :: k, s
  real :: a(100)
  call up_to_top(k, s)
  write (*, '(2i8)') k, s
  call down_to_bottom(k, s)
  write (*, '(2i8)') k, s
  call steps(a, k)
  write (*, '(i8, 4f10.1)') k, sum(a), a(3), a(19), a(100)
end program
