! Defined assignment, + and a defined operator of a type whose module is
! all private but the type and the generics.
module q1
  implicit none
  private
  public :: money, assignment(=), operator(+), operator(.neg.)
  type money
    integer :: cents = 0
  end type
  interface assignment(=)
    module procedure from_int
  end interface
  interface operator(+)
    module procedure add_m
  end interface
  interface operator(.neg.)
    module procedure neg_m
  end interface
contains
  subroutine from_int(m, i)
    type(money), intent(out) :: m
    integer, intent(in) :: i
    m%cents = i * 100
  end subroutine
  function add_m(a, b) result(c)
    type(money), intent(in) :: a, b
    type(money) :: c
    c%cents = a%cents + b%cents
  end function
  function neg_m(a) result(c)
    type(money), intent(in) :: a
    type(money) :: c
    c%cents = -a%cents
  end function
end module
