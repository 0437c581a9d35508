! Procedures named as the procedures of scale they call through renames.
module shift
  use scale, only: scale_helper => helper, scale_area => area
  implicit none
contains
  integer function helper(x)
    integer, intent(in) :: x
    helper = scale_helper(x) + 1
  end function
  real function area(r)
    real, intent(in) :: r
    area = scale_area(r) + scale_area(1.0)
  end function
end module shift
