! Construct names: an EXIT or CYCLE naming a construct defined only later
! is refused there, and that later construct still takes the name.
program construct_name_errors
  implicit none
  integer :: i, k
  k = 1
  outer: do i = 1, 3
     if (i == 2) exit scan
     if (i == 3) cycle check
  end do outer
  check: if (k > 0) then
     k = 2
  end if check
  scan: do i = 1, 2
     k = k + i
  end do scan
  outer: do i = 1, 2
  end do outer
  print *, k
end program
