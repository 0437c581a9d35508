! An actual argument with a vector subscript is not definable: its dummy
! may not be INTENT(OUT) or INTENT(INOUT), of a subroutine or a function;
! an INTENT(IN) one gets a copy.
module defined_actual_procedures
  implicit none
contains
  subroutine set_all(x)
    real, intent(out) :: x(:)
    x = 1.0
  end subroutine
  subroutine bump(x, n)
    integer, intent(in) :: n
    real, intent(inout) :: x(n)
    x = x + 1.0
  end subroutine
  function touched(x) result(r)
    real, intent(inout) :: x(:)
    real :: r
    x = 0.0
    r = 1.0
  end function
  subroutine show(x)
    real, intent(in) :: x(:)
    print *, x
  end subroutine
end module
program vector_subscript_defined_actual
  use defined_actual_procedures
  implicit none
  real :: a(6), y
  integer :: idx(3)
  a = 0.0
  idx = (/ 1, 3, 5 /)
  call set_all(a(idx))
  call bump(a(idx + 1), 3)
  y = touched(a(idx)) + 1.0
  call show(a(idx))
end program
