! A public generic, operator and assignment whose specifics are private.
module shapes
  implicit none
  private
  public :: area, show, operator(.plus.), assignment(=), box
  type box
    real :: w, h
  end type
  interface area
    module procedure area_box, area_side
  end interface
  interface show
    module procedure show_int, show_box
  end interface
  interface operator(.plus.)
    module procedure plus_box
  end interface
  interface assignment(=)
    module procedure box_from_real
  end interface
contains
  real function area_box(b)
    type(box), intent(in) :: b
    area_box = b%w * b%h
  end function
  real function area_side(s)
    real, intent(in) :: s
    area_side = s * s
  end function
  subroutine show_int(k)
    integer, intent(in) :: k
    print '(a, i0)', 'int ', k
  end subroutine
  subroutine show_box(b)
    type(box), intent(in) :: b
    print '(a, 2f6.2)', 'box ', b%w, b%h
  end subroutine
  function plus_box(a, b) result(c)
    type(box), intent(in) :: a, b
    type(box) :: c
    c = box(a%w + b%w, a%h + b%h)
  end function
  subroutine box_from_real(b, x)
    type(box), intent(out) :: b
    real, intent(in) :: x
    b = box(x, 2 * x)
  end subroutine
end module
