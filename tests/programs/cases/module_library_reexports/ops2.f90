module ops2
  use kinds, only: dp
  use types, only: point
  use ops1
  implicit none
  private
  public :: operator(+), norm, operator(.dot.), counter, bump
  integer, save :: counter = 10
  interface operator(+)
    module procedure add_real
  end interface
  interface norm
    module procedure norm_vec
  end interface
  interface operator(.dot.)
    module procedure dot_pt
  end interface
contains
  function add_real(a, s) result(c)
    type(point), intent(in) :: a
    real(dp), intent(in) :: s
    type(point) :: c
    c%x = a%x + s; c%y = a%y + s
  end function
  real(dp) function norm_vec(v)
    real(dp), intent(in) :: v(:)
    norm_vec = sqrt(sum(v**2))
  end function
  real(dp) function dot_pt(a, b)
    type(point), intent(in) :: a, b
    dot_pt = a%x*b%x + a%y*b%y
  end function
  subroutine bump(by)
    integer, intent(in), optional :: by
    if (present(by)) then
      counter = counter + by
    else
      counter = counter + 1
    end if
  end subroutine
end module ops2
