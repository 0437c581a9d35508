module m_base
  implicit none
  private
  public :: vec, operator(.dot.), assignment(=), show, counter, bump, zero_vec, dims, sizes
  type vec
    real :: x = 0.0, y = 0.0
  end type vec
  integer, save :: counter = 10
  type(vec), parameter :: zero_vec = vec(1.5, -2.5)
  integer, parameter :: dims = 3
  integer, parameter :: sizes(3) = (/ 2, 4, 6 /)
  interface operator(.dot.)
    module procedure vdot
  end interface
  interface assignment(=)
    module procedure from_int
  end interface
  interface show
    module procedure show_vec
  end interface
contains
  real function vdot(a, b)
    type(vec), intent(in) :: a, b
    vdot = a%x*b%x + a%y*b%y
  end function
  subroutine from_int(v, i)
    type(vec), intent(out) :: v
    integer, intent(in) :: i
    v%x = i; v%y = -i
  end subroutine
  subroutine show_vec(v)
    type(vec), intent(in) :: v
    print '(a,2f8.3)', 'vec', v%x, v%y
  end subroutine
  subroutine bump(n)
    integer, intent(in) :: n
    counter = counter + n
  end subroutine
end module m_base
