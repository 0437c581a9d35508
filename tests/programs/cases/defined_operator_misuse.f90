! Defined operators used wrongly: operands no specific takes, a misspelt
! operator (no interface, not a component either), unary use of a binary
! operator; the correct uses beside them are taken.
module geometry
  implicit none
  type point
     real :: x, y
  end type
  interface operator(.dist.)
     module procedure dist
  end interface
contains
  real function dist(a, b)
    type(point), intent(in) :: a, b
    dist = sqrt((a%x - b%x)**2 + (a%y - b%y)**2)
  end function
end module

program defined_operator_misuse
  use geometry
  implicit none
  type(point) :: a, b
  real :: r
  a = point(0.0, 0.0)
  b = point(3.0, 4.0)
  r = a .dist. b
  r = a .dist. 3.0
  r = a .dst. b
  r = r .dst. 2.0
  r = .dist. a
end program
