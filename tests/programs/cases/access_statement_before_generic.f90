! Access statements naming a generic before its INTERFACE block, under
! IMPLICIT NONE: the PUBLIC one is usable, the PRIVATE one stays hidden
! (the main program declares its own of that name).
module twice_mod
  implicit none
  public :: twice
  private :: halve
  interface twice
    module procedure twice_i, twice_r
  end interface
  interface halve
    module procedure halve_i
  end interface
  private :: halve_i
contains
  integer function twice_i(k)
    integer, intent(in) :: k
    twice_i = 2 * halve(2 * k)
  end function twice_i
  real function twice_r(x)
    real, intent(in) :: x
    twice_r = 2.0 * x
  end function twice_r
  integer function halve_i(k)
    integer, intent(in) :: k
    halve_i = k / 2
  end function halve_i
end module twice_mod

program access_statement_before_generic
  use twice_mod
  implicit none
  integer :: halve
  halve = 5
  write (*, '(i4,f6.1,i4)') twice(21), twice(1.25), halve
end program access_statement_before_generic
