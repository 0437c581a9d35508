! A component selector after a component that is not of derived type,
! in an expression, an output list and an assignment target: each is
! refused with 1400 at its selector.
program component_selector_errors
  implicit none
  type stack
     integer :: n = 0
     integer :: items(10)
     real :: top
  end type
  type(stack) :: s
  integer :: k
  k = s%items%n
  k = s%top%n + 1
  print *, s%items(2)%n
  s%top%n = 1.0
end program
