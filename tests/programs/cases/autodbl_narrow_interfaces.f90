! Under -Cp8 the interface body of a procedure that 2050 switches off (PURE,
! ELEMENTAL, module use) keeps its dummies narrow, as the definition does,
! and what the caller passes through it or a generic of such specifics
! (entities, array elements, constants) is not widened: the values arrive
! and come back intact.
module factors
  real, parameter :: two = 2
end module

elemental subroutine third(y)
  real, intent(inout) :: y
  y = y / 3
end subroutine

pure function half(y)
  real, intent(in) :: y
  real :: half
  half = y / 2
end function

pure function quarter(y)
  real, intent(in) :: y
  real :: quarter
  quarter = y / 4
end function

subroutine twice(y)
  use factors
  real :: y
  y = y * two
end subroutine

program autodbl_narrow_interfaces
  interface
    elemental subroutine third(y)
      real, intent(inout) :: y
    end subroutine
    pure function half(y)
      real, intent(in) :: y
      real :: half
    end function
    subroutine twice(y)
      use factors
      real :: y
    end subroutine
  end interface
  interface quarter_of
    pure function quarter(y)
      real, intent(in) :: y
      real :: quarter
    end function
  end interface
  real :: x, v(3), q, g
  x = 3
  v = (/ 6.0, 9.0, 12.0 /)
  q = 5
  g = 9
  call third(x)
  call third(v)
  call third(v(1))
  call twice(q)
  write (*, '(5F8.3)') x, v, q
  write (*, '(4F8.3)') half(q), half(7.0), half(-(1.0)), quarter_of(g)
end program
