! A main program and an external subroutine whose procedures follow their
! statements without CONTAINS: one message at each header, and the
! procedures are read as internal ones (the INTENT(IN) dummy defined in
! the last one is found).
program internal_proc_no_contains
  integer :: total = 0
  call add(2)
  print *, total
subroutine add(k)
  integer, intent(in) :: k
  total = total + k
end subroutine add
end program internal_proc_no_contains

subroutine outer(n)
  integer :: n
  n = twice(n)
integer function twice(k)
  integer, intent(in) :: k
  twice = 2 * k
  k = 0
end function twice
end subroutine outer
