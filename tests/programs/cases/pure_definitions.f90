! A PURE procedure may define its own variables, dummies and result, not a
! module's variables, a COMMON block's or its host's.
module pure_definitions_state
  implicit none
  integer :: counter = 0
  real :: arr(3)
  integer :: cb
  common /blk/ cb
contains
  pure integer function f(x)
    integer, intent(in) :: x
    integer :: own(2)
    own = x
    counter = counter + 1
    arr(2) = 1.0
    cb = 2
    f = own(1)
  end function
end module

program pure_definitions
  implicit none
  integer :: hostv
  hostv = 0
  print *, q(1)
contains
  pure integer function q(x)
    integer, intent(in) :: x
    hostv = x
    q = x
  end function
end program
