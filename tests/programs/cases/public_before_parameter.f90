! Named constants given their PUBLIC (or PRIVATE) access by a statement
! before their type declarations with the PARAMETER attribute.
module settings
  implicit none
  private
  public :: rate, sizes, greeting, scaled
  public tries
  private :: hidden
  real, parameter :: rate = 1.5
  integer, parameter :: sizes(2) = (/ 3, 4 /)
  character(len=*), parameter :: greeting = 'hello'
  integer, parameter :: tries = 3, hidden = 7
contains
  real function scaled(x)
    real, intent(in) :: x
    scaled = x * rate * hidden
  end function
end module

program public_before_parameter
  use settings
  implicit none
  print *, rate, sizes, greeting, tries
  print *, scaled(2.0), len(greeting), sum(sizes)
end program
