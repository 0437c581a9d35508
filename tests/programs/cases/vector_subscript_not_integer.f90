! Vector subscripts of CHARACTER and derived type are refused (2202),
! as a scalar CHARACTER subscript is.
module vector_subscript_not_integer_m
  type t
    integer :: k
  end type
contains
  subroutine show(c, v, d)
    character(len=*), intent(in) :: c(:)
    character, intent(in) :: v(:)
    type(t), intent(in) :: d(:)
    integer :: k(2)
    write(*, '(10A)') c(v)
    k = len(c(d))
    print *, k
  end subroutine
end module
