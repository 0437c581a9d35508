! MIN and MAX of subscripts become conditional moves; expanded inline into
! the main program their destinations are spilled between the compare and
! the move, and the move must start from the destination's own value.
subroutine work(ia, ra, i1, i2, i3, k, x, y, z)
  integer :: ia(12), i1, i2, i3, k, j
  real :: ra(12), x, y, z, cm
  cm = 0
  do j = 1, 12
    z = x + j
    ia(j) = (j - ((i3 + 3) + ia(mod(j*3,12)+1)))
    if (((ia(j) - ia(mod(j*3,12)+1)) - (8 * ia(min(j+1,12)))) > (i3 * (ia(max(j-1,1)) * (i3 - i1)))) then
      x = z + ra(j)
      i3 = (((i2 * i2) * ia(min(j+1,12))) * ((8 + i2) + (4 * i2)))
    end if
    if (i3 > ((i3 * (9 - j)) * ((i1 + i1) * k))) then
      i2 = k
      cm = cm + ((i1 * ia(max(j-1,1))) - j)
    end if
  end do
  y = cm
end subroutine

program main
  integer :: ia(12), i1, i2, i3, k, j
  real :: ra(12), x, y, z
  do j = 1, 12
    ia(j) = mod(j*5, 7) - 2; ra(j) = 0.25*j
  end do
  i1 = 2; i2 = -1; i3 = 3; k = 0; x = 1.5; y = -0.5; z = 2.0
  call work(ia, ra, i1, i2, i3, k, x, y, z)
  print '(3f14.3)', x, y, z
  print '(6i6)', ia, i2, i3
end program
