! Calls of external procedures whose results nobody uses still run.
integer function noisy(n)
  implicit none
  integer, intent(in) :: n
  integer, save :: calls = 0
  calls = calls + 1
  print *, 'noisy', n, calls
  noisy = n * 2
end function

subroutine tick(k)
  implicit none
  integer, intent(inout) :: k
  k = k + 1
end subroutine

program unused_call_result
  implicit none
  integer, external :: noisy
  integer :: j, i, k
  k = 0
  do i = 1, 3
    j = noisy(i)
    call tick(k)
  end do
  j = noisy(10)
  j = noisy(20)
  print *, k
end program
