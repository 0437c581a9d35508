module shape_b
  use geom_a, only: pt => point, operator(.dot.), operator(+), operator(==)
  implicit none
  type poly
    integer :: n
    type(pt) :: v(4)
    type(pt) :: c
  end type poly
  type seg
    type(pt) :: p, q
  end type
  interface operator(.dot.)
    module procedure sdot
  end interface
  interface operator(+)
    module procedure sadd
  end interface
  interface operator(==)
    module procedure seq
  end interface
  type(pt), parameter :: origin = pt(0.0, 0.0)
contains
  real function sdot(a, b)
    type(seg), intent(in) :: a, b
    sdot = (a%q + a%p) .dot. (b%q + b%p)
  end function
  function sadd(a, b) result(c)
    type(seg), intent(in) :: a, b
    type(seg) :: c
    c = seg(a%p + b%p, a%q + b%q)
  end function
  logical function seq(a, b)
    type(seg), intent(in) :: a, b
    seq = a%p == b%p .and. a%q == b%q
  end function
end module shape_b
