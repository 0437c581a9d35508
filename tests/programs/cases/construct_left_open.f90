! An IF construct still open at the END DO of its loop, and a DO loop
! still open at the END of the program: each is named at its own line.
program construct_left_open
  implicit none
  integer :: i, j
  real :: x
  x = 1
  do i = 1, 3
    if (x > 0) then
      x = x + i
  end do
  do j = 1, 2
    print *, x
end program
