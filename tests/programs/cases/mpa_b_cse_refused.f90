! Expressions that must be computed again: an operand changed on one path
! only between the two computations, and a load of an element after a
! store to an element that may be the same one.
program mpa_b_cse_refused
  implicit none
  integer :: i, j, a, b, x, y, s
  integer :: v(6)
  s = 0
  do i = 1, 6
    a = i
    b = 10 * i
    x = a + b
    if (mod(i, 3) == 0) a = a + 100
    y = a + b
    s = s + x * 1000 + y
  end do
  print *, s
  v = (/ 1, 2, 3, 4, 5, 6 /)
  do i = 1, 6
    j = 7 - i
    if (i == 4) j = i
    x = v(j)
    v(i) = x + 10 * i
    y = v(j)
    print *, i, j, x, y
  end do
  print *, v
end program
