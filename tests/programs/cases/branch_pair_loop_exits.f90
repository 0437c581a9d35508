! Two exits of a loop on one variable, a lower and an upper test, in two
! statements or one .OR.: the range test reads the variable's new value.
program p
  implicit none
  integer :: i, u, n
  integer(1) :: b
  integer(2) :: h
  integer(8) :: w
  u = 5
  do i = 1, 20
    u = u + 1
    if (u < 2) exit
    if (u >= 8) exit
  end do
  print '(a,2i12)', 'a', i, u
  u = 5
  do i = 1, 20
    u = u - 1
    if (u > 8) exit
    if (u <= 1) exit
  end do
  print '(a,2i12)', 'b', i, u
  u = -3
  do i = 1, 20
    u = u + 2
    if (u <= -5) exit
    if (u > 6) exit
  end do
  print '(a,2i12)', 'c', i, u
  u = 5
  do i = 1, 20
    u = u + 1
    if (u < 2 .or. u >= 8) exit
  end do
  print '(a,2i12)', 'd', i, u
  b = 120_1
  do i = 1, 20
    b = b + 1_1
    if (b < -127_1) exit
    if (b >= 126_1) exit
  end do
  print '(a,2i12)', 'e', i, b
  h = 32760_2
  do i = 1, 20
    h = h + 1_2
    if (h <= -32767_2) exit
    if (h > 32765_2) exit
  end do
  print '(a,2i12)', 'f', i, h
  w = 4000000000_8
  do i = 1, 20
    w = w + 1_8
    if (w < 2_8) exit
    if (w >= 4000000005_8) exit
  end do
  print '(a,i12,i20)', 'g', i, w
  u = 2147483640
  do i = 1, 20
    u = u + 1
    if (u < -2147483647) exit
    if (u >= 2147483645) exit
  end do
  print '(a,2i12)', 'h', i, u
  ! an inner counted loop with two exits
  n = 0
  do i = 1, 10
    do u = 1, 10
      n = n + 1
      if (u + i < 3) exit
      if (u + i >= 7) exit
    end do
  end do
  print '(a,i12)', 'k', n
  n = 0
  do i = -5, 5
    if (i < -2) cycle
    if (i > 2) cycle
    n = n + i*i
  end do
  print '(a,i12)', 'm', n
end program
