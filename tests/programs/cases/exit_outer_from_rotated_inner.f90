! EXIT and CYCLE of outer named loops from inner DO loops without control
! (tested at their bottom once rotated): the block holding the jump out is
! reached only from the inner loop and belongs to the outer loop or to none.
program exit_outer_from_rotated_inner
  implicit none
  integer :: i, j, k, u, n, total
  integer :: hits(4)

  ! EXIT of the outermost loop from the innermost one, three deep.
  total = 0
  outer: do i = 1, 5
    do j = 1, 4
      u = 0
      do
        u = u + 1
        if (u > 6) exit
        total = total + u
        if (i == 9) then
        else if (i * u == 6) then
          exit outer
        end if
      end do
    end do
  end do outer
  print '(a,4i6)', 'three deep:', i, j, u, total

  ! EXIT of the middle loop from the innermost one; the outer loop goes on.
  hits = 0
  total = 0
  do i = 1, 4
    middle: do j = 1, 5
      k = 0
      do
        k = k + 1
        if (k > 3) exit
        if (j + k == i + 2) then
          hits(i) = hits(i) + 1
          exit middle
        end if
        total = total + 1
      end do
    end do middle
  end do
  print '(a,6i6)', 'middle:', hits, j, total

  ! CYCLE of the outer loop and EXIT of it from the same inner loop.
  n = 0
  total = 0
  grid: do i = 1, 8
    k = 0
    do
      k = k + 1
      if (k > i) exit
      if (mod(i + k, 3) == 0) cycle grid
      if (i * k > 30) exit grid
      total = total + i * k
    end do
    n = n + 1
  end do grid
  print '(a,4i6)', 'cycle and exit:', i, k, n, total
end program
