program integer8_constant_not
  implicit none
  integer(8) :: a, b
  integer :: i
  a = 5
  write (*, '(i22)') not(0_8), not(5_8), not(-1_8), ishft(not(0_8), -3), ishft(-8_8, -1)
  write (*, '(i22)') ishftc(1_8, -1), ibclr(not(0_8), 63), ieor(not(0_8), 255_8)
  do i = 1, 3
    b = not(a) + i
    write (*, '(i22)') b, ishft(b, 1), ishft(b, -1)
  end do
end program integer8_constant_not
