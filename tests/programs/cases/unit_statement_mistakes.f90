! Common slips in procedure statements, one message each: END SUBROUTINE
! closing a module function, INTENT given again by an INTENT statement.
module unit_statement_mistakes
contains
  function half(x)
    real :: half, x
    half = x / 2
  end subroutine half
  subroutine scale(a)
    real, intent(out) :: a
    intent(in) :: a
    a = 1.0
  end subroutine
end module
