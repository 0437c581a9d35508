! A generic and an operator whose specifics include interface bodies of
! external procedures.
module shapes
  use boxes
  implicit none
  interface area
    module procedure box_area
    function disc_area(r) result(a)
      real, intent(in) :: r
      real :: a
    end function disc_area
  end interface
  interface operator(.grow.)
    function grow(b, f) result(c)
      use boxes
      type(box), intent(in) :: b
      real, intent(in) :: f
      type(box) :: c
    end function grow
  end interface
contains
  real function box_area(b)
    type(box), intent(in) :: b
    box_area = b%w * b%h
  end function box_area
end module shapes
