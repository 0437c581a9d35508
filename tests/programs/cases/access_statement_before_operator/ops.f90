! PUBLIC statements naming a defined operator and the assignment before
! their INTERFACE blocks, in a module whose default is PRIVATE.
module ops
  implicit none
  private
  public :: operator(.plus.), assignment(=), operator(+)
  type, public :: pair
    integer :: a, b
  end type pair
  interface operator(.plus.)
    module procedure plus_pairs
  end interface
  interface assignment(=)
    module procedure pair_from_int
  end interface
  interface operator(+)
    module procedure add_pairs
  end interface
  public :: plus_pairs, pair_from_int, add_pairs
contains
  type(pair) function plus_pairs(x, y)
    type(pair), intent(in) :: x, y
    plus_pairs = pair(x%a + y%a, x%b * y%b)
  end function plus_pairs
  type(pair) function add_pairs(x, y)
    type(pair), intent(in) :: x, y
    add_pairs = pair(x%a + y%a, x%b + y%b)
  end function add_pairs
  subroutine pair_from_int(p, k)
    type(pair), intent(out) :: p
    integer, intent(in) :: k
    p = pair(k, -k)
  end subroutine pair_from_int
end module ops
