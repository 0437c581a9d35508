! Increment checks (-Hx): a DO loop whose increment variable is zero gives
! 1573 naming it before the loop runs (serious: the run ends there); a
! nonzero one is silent.
program checks_zero_increment
  implicit none
  integer :: i, k, total
  total = 0
  k = 2
  do i = 1, 5, k
    total = total + i
  end do
  print *, total
  k = 0
  do i = 1, 5, k
    total = total + i
  end do
  print *, 'not reached'
end program checks_zero_increment
