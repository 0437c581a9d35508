! Procedures of operator and assignment interfaces that do not have the
! form the operation needs are refused at their definitions; those that do
! (unary and binary, INTENT(INOUT) targets) are taken.
module vectors
  implicit none
  type vec
     real :: x, y
  end type
  interface operator(+)
     module procedure add, plus, add3
  end interface
  interface operator(.not.)
     module procedure flip2
  end interface
  interface operator(*)
     module procedure scaled_by
  end interface
  interface operator(.dot.)
     module procedure dot, dot_optional
  end interface
  interface assignment(=)
     module procedure from_real, from_int, from_pair, to_real
  end interface
contains
  function add(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c = vec(a%x + b%x, a%y + b%y)
  end function
  function plus(a) result(c)
    type(vec), intent(in) :: a
    type(vec) :: c
    c = a
  end function
  function add3(a, b, c) result(d)
    type(vec), intent(in) :: a, b, c
    type(vec) :: d
    d = vec(a%x + b%x + c%x, a%y + b%y + c%y)
  end function
  function flip2(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c = vec(a%y, b%x)
  end function
  function scaled_by(a, s) result(c)
    type(vec), intent(in) :: a
    real :: s
    type(vec) :: c
    c = vec(a%x * s, a%y * s)
  end function
  real function dot(a, b)
    type(vec), intent(in) :: a, b
    dot = a%x * b%x + a%y * b%y
  end function
  real function dot_optional(a, k)
    type(vec), intent(in) :: a
    integer, intent(in), optional :: k
    dot_optional = a%x
  end function
  subroutine from_real(v, r)
    type(vec), intent(inout) :: v
    real, intent(in) :: r
    v = vec(r, r)
  end subroutine
  subroutine from_int(v, k)
    type(vec), intent(in) :: v
    integer, intent(in) :: k
  end subroutine
  subroutine from_pair(v, p)
    type(vec), intent(out) :: v
    integer :: p(2)
    v = vec(real(p(1)), real(p(2)))
  end subroutine
  function to_real(v, r) result(k)
    real, intent(out) :: v
    type(vec), intent(in) :: r
    integer :: k
    v = r%x
    k = 0
  end function
end module
