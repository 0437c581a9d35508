program int8_loop_counters
  implicit none
  integer(8) :: i, s, cnt(0:6), lo, hi, step
  integer(8), parameter :: big = 3000000000_8
  integer :: j
  s = 0
  do i = big, big + 10_8
     s = s + modulo(i, 7_8)
  end do
  print '(i0)', s
  cnt = 0
  do i = -big, -big + 20_8, 3_8
     cnt(modulo(i, 7_8)) = cnt(modulo(i, 7_8)) + 1
  end do
  print '(7i3)', cnt
  lo = 10_8; hi = -10_8; step = -4_8
  s = 0
  do i = lo, hi, step
     s = s * 3_8 + i
  end do
  print '(i0)', s
  j = 0
  do i = huge(i) - 5_8, huge(i) - 1_8
     j = j + 1
  end do
  print '(i0)', j
  s = 0
  do i = 1, 100000_8
     s = s + i * i
  end do
  print '(i0)', s
  print '(i0,1x,i0)', (big * 3_8) / 7_8, mod(-big * 3_8, 1000_8)
  print '(i0)', ishft(big, 20) / big
end program int8_loop_counters
