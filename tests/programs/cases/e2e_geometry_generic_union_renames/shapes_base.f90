module geom_base
  implicit none
  integer, parameter :: wp = selected_real_kind(10)
  type point
    real(wp) :: x, y
  end type point
  type segment
    type(point) :: a, b
  end type segment
  type polyline
    type(point), allocatable :: v(:)
    character(len=12) :: name
  end type polyline
  interface length
    module procedure seg_length
  end interface
contains
  elemental real(wp) function seg_length(s)
    type(segment), intent(in) :: s
    seg_length = sqrt((s%b%x - s%a%x)**2 + (s%b%y - s%a%y)**2)
  end function seg_length
end module geom_base
