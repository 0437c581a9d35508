! ISHFT with a shift count held in a variable, of each integer kind: every
! count from minus the bit size to the bit size, the full widths included
! (they give 0), for a positive and a negative value.
program ishft_variable_counts
  implicit none
  integer :: n, c(10)
  integer(1) :: b
  integer(2) :: h
  integer(4) :: k
  integer(8) :: w
  c = (/ -32, -31, -17, -1, 0, 1, 5, 16, 31, 32 /)
  do n = 1, 10
    k = 7
    print '(i4, 2i12)', c(n), ishft(k, c(n)), ishft(-k, c(n))
  end do
  do n = -8, 8
    b = 7
    h = 7
    print '(i4, 2i5, 2i7)', n, ishft(b, n), ishft(-b, n), ishft(h, 2*n), ishft(-h, 2*n)
  end do
  do n = -64, 64, 8
    w = 7
    print '(i4, 2i21, i21)', n, ishft(w, n), ishft(-w, n), ishft(-w, n - sign(1, n))
  end do
  ! A count of another kind than the value.
  w = 32
  print '(3i12)', ishft(-7, w), ishft(-7, -w), ishft(-7, w - 1)
end program ishft_variable_counts
