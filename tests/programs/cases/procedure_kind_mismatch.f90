! A function named in CALL and a subroutine referenced as a function.
module kinds_of_procedures
contains
  subroutine put(a)
    integer, intent(in) :: a
    print *, a
  end subroutine
  integer function twice(x)
    integer, intent(in) :: x
    twice = 2 * x
  end function
end module

program procedure_kind_mismatch
  use kinds_of_procedures
  implicit none
  integer :: i
  call twice(3)
  i = put(4)
end program
