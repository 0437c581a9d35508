! A copy in a loop that the allocator coalesces: y = x, then x = y + i.
program copy_loop
  implicit none
  integer :: i, x, y
  x = 1
  do i = 1, 5
    y = x
    x = y + i
  end do
  print *, x
end program copy_loop
