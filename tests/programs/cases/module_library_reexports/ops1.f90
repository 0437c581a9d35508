module ops1
  use kinds, only: dp
  use types, only: point
  implicit none
  private
  public :: operator(+), norm, scale
  interface operator(+)
    module procedure add_pt
  end interface
  interface norm
    module procedure norm_pt
  end interface
contains
  function add_pt(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c%x = a%x + b%x; c%y = a%y + b%y
  end function
  real(dp) function norm_pt(p)
    type(point), intent(in) :: p
    norm_pt = sqrt(p%x**2 + p%y**2)
  end function
  function scale(v, f) result(r)
    real(dp), intent(in) :: v(:)
    real(dp), intent(in), optional :: f
    real(dp) :: r(size(v))
    if (present(f)) then
      r = v * f
    else
      r = v * 2.0_dp
    end if
  end function
end module ops1
