! Minimum and maximum loops over narrow and wide integers, one after the
! other: a register value of one loop is dead in the other, whose narrow
! compares need the byte and word registers it would otherwise keep.
program ra_block_dead_candidates
  integer(2) :: h, hv(6)
  integer(8) :: l8, lv(4)
  read (*,*) h, hv, l8, lv
  do i = 1, 6
    if (hv(i) < h) h = hv(i)
  end do
  do i = 1, 4
    if (lv(i) > l8) l8 = lv(i)
  end do
  print '(2i6)', h, l8
  call bytes_then_wide
  call wide_then_words
  call two_wide_loops
  call bytes_then_words
  call words_then_reals
end program

subroutine bytes_then_wide
  integer(1) :: h, hv(6)
  integer(8) :: l8, lv(4)
  read (*,*) h, hv, l8, lv
  do i = 1, 6
    if (hv(i) < h) h = hv(i)
  end do
  do i = 1, 4
    if (lv(i) > l8) l8 = lv(i)
  end do
  print '(2i6)', h, l8
end subroutine

subroutine wide_then_words
  integer(2) :: h, hv(6)
  integer(8) :: l8, lv(4)
  read (*,*) h, hv, l8, lv
  do i = 1, 4
    if (lv(i) < l8) l8 = lv(i)
  end do
  do i = 1, 6
    if (hv(i) > h) h = hv(i)
  end do
  print '(2i6)', h, l8
end subroutine

subroutine two_wide_loops
  integer(2) :: h, hv(6)
  integer(8) :: l8, lv(4), m8
  read (*,*) h, hv, l8, lv
  m8 = l8
  do i = 1, 6
    if (hv(i) < h) h = hv(i)
  end do
  do i = 1, 4
    if (lv(i) < m8) m8 = lv(i)
    if (lv(i) > l8) l8 = lv(i)
  end do
  print '(3i6)', h, l8, m8
end subroutine

subroutine bytes_then_words
  integer(1) :: h, hv(6)
  integer(2) :: k, kv(4)
  read (*,*) h, hv, k, kv
  do i = 1, 4
    if (kv(i) > k) k = kv(i)
  end do
  do i = 1, 6
    if (hv(i) < h) h = hv(i)
  end do
  print '(2i6)', h, k
end subroutine

subroutine words_then_reals
  integer(2) :: h, hv(6)
  real :: r, rv(4)
  read (*,*) h, hv, r, rv
  do i = 1, 6
    if (hv(i) < h) h = hv(i)
  end do
  do i = 1, 4
    if (rv(i) > r) r = rv(i)
  end do
  print '(i6,f8.2)', h, r
end subroutine
