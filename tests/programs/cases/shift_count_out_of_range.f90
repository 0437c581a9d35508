! Constant shift counts and ISHFTC sizes beyond the bits shifted are
! replaced by the largest allowed, with a warning that says so (it said
! the result was zero, which holds for ISHFT only).
program shift_count_out_of_range
  implicit none
  integer :: i
  i = 5
  write(*,'(3I6)') ishft(i, 40), ishftc(i, 3, 40), ishftc(6, 9, 4)
end program shift_count_out_of_range
