! DO-variable checks (-Hx): a call that changes the DO variable of an open
! loop is reported after the call, naming the variable; 1574 is serious,
! so the error monitor ends the run at its limit.
program checks_do_variables
  implicit none
  integer :: i, n, total
  n = 3
  total = 0
  do i = 1, n
    call look(i, total)
  end do
  print *, 'looked', total
  do i = 1, n
    call bump(i)
  end do
  print *, 'not reached'
end program checks_do_variables

subroutine look(j, t)
  integer :: j, t
  t = t + j
end subroutine look

subroutine bump(j)
  integer :: j
  j = j + 1
end subroutine bump
