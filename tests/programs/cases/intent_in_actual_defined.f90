! An INTENT(IN) dummy, or an element or component of one, is not an actual
! argument of an INTENT(OUT) or INTENT(INOUT) dummy; the target of its
! POINTER component and a dummy without INTENT may take it.
module intent_in_actual_defined_m
  type holder
    real, pointer :: p => null()
    real :: r
  end type
  interface reset
    module procedure reset_r, reset_i
  end interface
contains
  subroutine reset_r(z)
    real, intent(out) :: z
    z = 0.0
  end subroutine
  subroutine reset_i(k)
    integer, intent(inout) :: k
    k = 0
  end subroutine
  subroutine look(z)
    real :: z
    print *, z
  end subroutine
  subroutine use_them(h, y, v, k)
    type(holder), intent(in) :: h
    real, intent(in) :: y, v(3)
    integer, intent(in) :: k
    call reset_r(y)
    call reset(v(2))
    call reset(k)
    call reset_r(h%r)
    call reset_r(h%p)
    call look(y)
  contains
    subroutine inner()
      call reset(v(1))
    end subroutine
  end subroutine
end module
