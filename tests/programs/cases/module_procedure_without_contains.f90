! Modules whose procedures follow their declarations without CONTAINS:
! one message at the first header (a typed FUNCTION statement as well),
! and the procedures are read as the module's own (the INTENT(IN) dummy
! defined in the last one is found).
module proc_without_contains
  integer :: total = 0
  subroutine add(k)
    integer, intent(in) :: k
    total = total + k
  end subroutine add
  integer function twice(k)
    integer, intent(in) :: k
    twice = 2 * k
  end function
end module
module func_without_contains
  implicit none
  integer :: n = 3
  integer function thrice(k)
    integer, intent(in) :: k
    thrice = 3 * k
  end function
  subroutine reset(k)
    integer, intent(in) :: k
    k = 0
  end subroutine
end module
