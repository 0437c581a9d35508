! A module with a type, a defined operator, an extended intrinsic
! operator and a defined assignment.
module vectors
  type vec
    real :: x, y
  end type
  interface operator(.dot.)
    module procedure dot
  end interface
  interface operator(==)
    module procedure same
  end interface
  interface assignment(=)
    module procedure from_real
  end interface
contains
  real function dot(a, b)
    type(vec), intent(in) :: a, b
    dot = a%x * b%x + a%y * b%y
  end function
  logical function same(a, b)
    type(vec), intent(in) :: a, b
    same = a%x == b%x .and. a%y == b%y
  end function
  subroutine from_real(v, r)
    type(vec), intent(out) :: v
    real, intent(in) :: r
    v%x = r
    v%y = -r
  end subroutine
end module
