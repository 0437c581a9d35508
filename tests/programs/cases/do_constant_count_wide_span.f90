! A DO loop of constant parameters whose span end - start + step passes
! the INTEGER(4) range while its trip count fits runs its trips, without
! the no-iterations warning.
program do_constant_count_wide_span
  implicit none
  integer :: i, k, total
  k = 0
  total = 0
  do i = -2000000000, 2000000000, 1000000000
    k = k + 1
    total = total + i / 1000000000
  end do
  print '(a, i0, a, i0)', 'up: ', k, ' ', total
  k = 0
  do i = 2100000000, -2100000000, -700000000
    k = k + 1
    print '(i0)', i
  end do
  print '(a, i0)', 'down: ', k
  k = 0
  do i = 2147483000, 2147483647, 200
    k = k + 1
  end do
  print '(a, i0)', 'top: ', k
end program do_constant_count_wide_span
