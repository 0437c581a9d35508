module geom_a
  implicit none
  type point
    real :: x, y
  end type point
  interface operator(.dot.)
    module procedure pdot
  end interface
  interface operator(+)
    module procedure padd
  end interface
  interface operator(==)
    module procedure peq
  end interface
contains
  real function pdot(a, b)
    type(point), intent(in) :: a, b
    pdot = a%x*b%x + a%y*b%y
  end function
  function padd(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x+b%x, a%y+b%y)
  end function
  logical function peq(a, b)
    type(point), intent(in) :: a, b
    peq = a%x == b%x .and. a%y == b%y
  end function
end module geom_a
