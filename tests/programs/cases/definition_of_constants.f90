! Assignments to named constants (the unit's own, an element of one, a
! module's) and a RESULT clause naming the function itself are refused
! with their own messages.
module limits
  implicit none
  integer, parameter :: nmax = 10
  real, parameter :: weights(3) = (/ 0.5, 0.25, 0.25 /)
end module

program definition_of_constants
  use limits
  implicit none
  integer, parameter :: n = 3
  integer, parameter :: table(2) = (/ 1, 2 /)
  n = 4
  table(2) = 5
  nmax = nmax + 1
  weights(2) = 1.0
  print *, n, twice(n)
contains
  function twice(k) result(twice)
    integer, intent(in) :: k
    integer :: twice
    twice = 2 * k
  end function
end program
