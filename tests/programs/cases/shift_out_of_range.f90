! A shift count beyond the bit size is reported at run time; the result is 0.
program shift_out_of_range
  implicit none
  integer :: i, s
  i = 7
  s = 33
  print *, ishft(i, s)
  print *, ishft(i, s - 1)
end program shift_out_of_range
