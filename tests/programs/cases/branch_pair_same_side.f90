! Two exits of a loop on one variable, both upper tests: not a range test.
program p
  implicit none
  integer :: u, v, w
  integer(1) :: b
  u = 3
  do
    u = u + 1
    if (u > 13) exit
    if (u >= 8) exit
  end do
  v = 0
  do
    v = v + 1
    if (v >= 6 .or. v > 20) exit
  end do
  w = 100
  do
    w = w - 3
    if (w < 40) exit
    if (w <= 70) exit
  end do
  b = -120_1
  do
    b = b + 5_1
    if (b > 90_1) exit
    if (b >= -50_1) exit
  end do
  print '(4i5)', u, v, w, b
end program
