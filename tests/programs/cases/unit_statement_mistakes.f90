! Common slips in procedure statements, one message each: END SUBROUTINE
! closing a module function, INTENT given again by an INTENT statement,
! OPTIONAL given twice, a module procedure defined twice, module
! procedures the module declares EXTERNAL.
module unit_statement_mistakes
  external outer, fouter
contains
  function half(x)
    real :: half, x
    half = x / 2
  end subroutine half
  subroutine scale(a, b)
    real, intent(out) :: a
    real, optional :: b
    intent(in) :: a
    optional :: b
    a = 1.0
  end subroutine
  subroutine twice()
  end subroutine
  subroutine twice()
  end subroutine
  subroutine outer()
  end subroutine
  real function fouter(x)
    real :: x
    fouter = x
  end function
end module
