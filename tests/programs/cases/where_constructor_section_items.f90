! Masked assignments (WHERE statements, constructs and ELSEWHERE) whose
! value is an array constructor with section items after its first item:
! the constructor is built whole, the mask governs only the assignment.
program wherectoritems
  implicit none
  integer :: ib(8), ia(8), i
  integer(2) :: i2a(8)
  integer(1) :: i1a(8)
  logical :: la(10)
  ia = (/ 8, -1, -5, 33, -12, 34, 25, 12 /)
  la = (/ .false., .true., .false., .true., .true., .false., .false., .true., .true., .true. /)
  ib = 0
  where (la(1:5)) ib(3:7) = (/ 9, ia(5:8) /)
  write (*, '(8(1X, I0))') ib
  ib = 0
  where (la(1:5))
    ib(3:7) = (/ ia(5:6), ia(1:3) /)
  elsewhere
    ib(7:3:-1) = (/ ia(2:3), 7, ia(8:7:-1) /)
  end where
  write (*, '(8(1X, I0))') ib
  i2a = (/ 18_2, (-18_2), (-10_2), 8_2, (-15_2), 8_2, 14_2, (-14_2) /)
  i1a = (/ 8_1, (-1_1), (-5_1), 33_1, (-12_1), 34_1, 25_1, 12_1 /)
  do i = 2, 6, 3
    where (la(i:i+4))
    elsewhere
      i2a(7:3:-1) = (/ i1a(5:7), i1a(i+2:i+1:-1) /)
    end where
  end do
  write (*, '(8(1X, I0))') i2a
end program wherectoritems
