! ONLY naming what the module keeps PRIVATE (a variable, a procedure, an
! operator) or does not have: a message at each such item, no object.
module secrets
  implicit none
  integer, private :: hidden = 1
  integer :: shown = 2
  private :: helper, operator(.twice.)
  interface operator(.twice.)
    module procedure helper
  end interface
contains
  integer function helper(i)
    integer, intent(in) :: i
    helper = 2 * i
  end function
end module

program main
  use secrets, only: shown, hidden
  use secrets, only: helper, operator(.twice.), missing
  print *, shown
end program
