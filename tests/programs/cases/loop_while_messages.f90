! The local loop lines point at the DO WHILE and DO statements, also after
! the optimizer rotated the loops; a counted loop reports its unrolling.
program loop_while_messages
  implicit none
  integer :: i, n, a(8)
  a = 0
  n = 8
  i = 1
  do while (i <= n)
    a(i) = a(i) + i
    i = i + 1
  end do
  i = 0
  do
    i = i + 1
    a(i) = 2 * a(i)
    if (i >= n) exit
  end do
  do i = 1, 8
    a(i) = a(i) * 3 - 1
  end do
  print *, a
end program
