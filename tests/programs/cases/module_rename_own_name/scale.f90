module scale
  implicit none
contains
  integer function helper(x)
    integer, intent(in) :: x
    helper = x * 100
  end function
  real function area(r)
    real, intent(in) :: r
    area = 3.0 * r * r
  end function
end module scale
