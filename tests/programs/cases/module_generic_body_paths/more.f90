! Passes the generic and the operator on, the generic with one more specific.
module more_shapes
  use shapes
  implicit none
  interface area
    module procedure square_area
  end interface
contains
  integer function square_area(n)
    integer, intent(in) :: n
    square_area = n * n
  end function square_area
end module more_shapes
