! Loads of an array element repeated across blocks and iterations of a
! loop: after a store on every path, after an index step, and loads that
! a store to another element (that may be the same one) must keep.
program mpa_b_loop_loads
  implicit none
  integer :: a(12), b(12), i, j, s, t
  do i = 1, 12
    a(i) = i * i
    b(i) = 0
  end do
  s = 0
  do i = 1, 10
    a(i) = a(i) + 3
    if (mod(i, 3) == 0) s = s + 1
    b(i) = a(i) * 2
  end do
  print '(12i8)', s, b(1:10)
  t = 0
  do i = 2, 11
    j = 13 - i
    t = t + a(j)
    a(i) = t
    if (i > 5) t = t - 1
    t = t + a(j)
  end do
  print '(12i8)', t, a
  s = 0
  do i = 1, 11
    s = s + a(i)
    s = s + a(i + 1)
  end do
  print '(12i8)', s
end program mpa_b_loop_loads
