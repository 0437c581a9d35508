! Definitions of named constants (assignments to the unit's own, to an
! element of one, to a module's; a DO variable, a READ item), actual
! arguments that are no variables for INTENT(OUT) and INTENT(INOUT)
! dummies, and a RESULT clause naming the function itself are refused with
! their own messages; a constant for an INTENT(IN) dummy is taken.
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
  do n = 1, 2
  end do
  read *, nmax
  call bump(3)
  call bump(n + 1)
  call bump((n))
  call bump(nmax)
  call show(n)
  print *, n, twice(n)
contains
  subroutine bump(k)
    integer, intent(inout) :: k
    k = k + 1
  end subroutine
  subroutine show(k)
    integer, intent(in) :: k
    print *, k
  end subroutine
  function twice(k) result(twice)
    integer, intent(in) :: k
    integer :: twice
    twice = 2 * k
  end function
end program
