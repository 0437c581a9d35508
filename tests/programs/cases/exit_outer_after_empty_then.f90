! EXIT of an outer loop from an ELSE IF after an empty THEN block, in a DO
! loop without control inside two DO loops: the block holding the jump is
! in no loop region and must stay.
program exit_after_empty_then
  implicit none
  integer :: j, u, h
  L4: do h = 1, 4
    do j = 1, 3
      u = 0
      do
        u = u + 1
        if (u > 5) exit
        if (h == 9) then
        else if (u == 2) then
          exit L4
        end if
      end do
    end do
  end do L4
  print *, j, u, h
end program
