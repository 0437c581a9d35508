! Two modules that each extend the generic AREA and the operator .SCALED.
! for their own type; a third module re-exports both.
module circles
  implicit none
  private
  type, public :: circle
    real :: r = 1.0
  end type circle
  public :: area, operator(.scaled.), describe
  interface area
    module procedure circle_area
  end interface
  interface operator(.scaled.)
    module procedure scale_circle
  end interface
  interface describe
    module procedure describe_circle
  end interface
contains
  real function circle_area(c)
    type(circle), intent(in) :: c
    circle_area = 3.14159265 * c%r**2
  end function circle_area
  function scale_circle(c, f) result(d)
    type(circle), intent(in) :: c
    real, intent(in) :: f
    type(circle) :: d
    d%r = c%r * f
  end function scale_circle
  subroutine describe_circle(c)
    type(circle), intent(in) :: c
    write (*, '(a,f6.2,a,f8.3)') 'circle r=', c%r, ' area=', area(c)
  end subroutine describe_circle
end module circles

module rects
  implicit none
  private
  type, public :: rect
    real :: w = 1.0, h = 1.0
  end type rect
  public :: area, operator(.scaled.), describe
  interface area
    module procedure rect_area, rects_area
  end interface
  interface operator(.scaled.)
    module procedure scale_rect
  end interface
  interface describe
    module procedure describe_rect
  end interface
contains
  real function rect_area(q)
    type(rect), intent(in) :: q
    rect_area = q%w * q%h
  end function rect_area
  real function rects_area(q)
    type(rect), intent(in) :: q(:)
    integer :: i
    rects_area = 0.0
    do i = 1, size(q)
      rects_area = rects_area + rect_area(q(i))
    end do
  end function rects_area
  function scale_rect(q, f) result(d)
    type(rect), intent(in) :: q
    real, intent(in) :: f
    type(rect) :: d
    d = rect(q%w * f, q%h * f)
  end function scale_rect
  subroutine describe_rect(q)
    type(rect), intent(in) :: q
    write (*, '(a,2f6.2,a,f8.3)') 'rect w,h=', q%w, q%h, ' area=', area(q)
  end subroutine describe_rect
end module rects

module all_shapes
  use circles
  use rects
  implicit none
  public
end module all_shapes
