! Eight INTEGER sums live across one loop: more values than free registers.
program ra_pressure
  implicit none
  integer :: i, s1, s2, s3, s4, s5, s6, s7, s8
  s1 = 0
  s2 = 0
  s3 = 0
  s4 = 0
  s5 = 4
  s6 = 11
  s7 = 11
  s8 = 21
  do i = 1, 10
    s1 = s1 + i
    s2 = s2 + i * i
    s3 = s3 + i * (i + 1) / 2
    s4 = s4 + 3 * i + 33
    s5 = s5 + 6 * i * i + 4
    s6 = s6 + 13 * i * i + 2 * i
    s7 = s7 + 12 * i * i
    s8 = s8 + 23 * i * i + i
  end do
  print '(8I6)', s1, s2, s3, s4, s5, s6, s7, s8
end program ra_pressure
