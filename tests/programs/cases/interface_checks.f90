! Interface blocks whose specifics cannot be told apart (2278) or whose
! operator interface the intrinsic operation covers (2532); the blocks
! beside them are fine.
module shapes
  implicit none
  type vec
    real :: x, y
  end type
  interface pick
    module procedure pick_a, pick_b
  end interface
  interface shaped
    module procedure scalar, vector, matrix
  end interface
  interface operator(+)
    module procedure add_reals, add_mixed
  end interface
  interface operator(.not.)
    module procedure flip
  end interface
  interface operator(.cross.)
    module procedure cross_a, cross_b
  end interface
contains
  subroutine pick_a(a)
    real :: a
  end subroutine
  subroutine pick_b(b)
    real :: b
  end subroutine
  subroutine scalar(a)
    real :: a
  end subroutine
  subroutine vector(a)
    real :: a(:)
  end subroutine
  subroutine matrix(a)
    real :: a(:, :)
  end subroutine
  real function add_reals(a, b)
    real, intent(in) :: a, b
    add_reals = a - b
  end function
  real function add_mixed(a, v)
    real, intent(in) :: a
    type(vec), intent(in) :: v
    add_mixed = a + v%x
  end function
  logical function flip(l)
    logical, intent(in) :: l
    flip = l
  end function
  real function cross_a(u, v)
    type(vec), intent(in) :: u, v
    cross_a = u%x * v%y - u%y * v%x
  end function
  real function cross_b(p, q)
    type(vec), intent(in) :: p, q
    cross_b = 0
  end function
end module
