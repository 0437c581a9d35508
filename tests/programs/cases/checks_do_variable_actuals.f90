! Argument checks (-Ha): the DO variable of an open loop passed to a
! procedure that assigns its dummy is reported (318) at each call; passed
! to one that only reads it, nothing; a type that differs is still 315.
program checks_do_variable_actuals
  implicit none
  integer :: i, j, total
  total = 0
  do i = 1, 3
    call look(i, total)
  end do
  print *, 'looked', total
  do i = 1, 4, 2
    call bump(i)
    print *, 'bumped', i
  end do
  do j = 1, 1
    call real_one(j)
  end do
  call bump(total)
  print *, 'total', total
end program checks_do_variable_actuals

subroutine look(k, t)
  integer :: k, t
  t = t + k
end subroutine look

subroutine bump(k)
  integer :: k
  k = k + 10
end subroutine bump

subroutine real_one(x)
  real :: x
  print *, 'real_one'
end subroutine real_one
