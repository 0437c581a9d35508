module shapes
  use kinds
  use stats, only: acc => accumulator, push => add, nsamples
  implicit none
  private :: helper
  type circle
     real(dp) :: r = 1
  end type
  type(acc), save :: areas
contains
  real(dp) function area(c)
    type(circle), intent(in) :: c
    area = helper(c%r)
    call push(areas, area)
  end function
  real(dp) function helper(r)
    real(dp), intent(in) :: r
    helper = pi * r * r
  end function
end module
