! Defined operators whose operands are both array operations, and defined
! operations on array operations inside larger expressions.
module vector_operators
  implicit none
  interface operator(.cross.)
    module procedure cross
  end interface
  interface operator(.dot.)
    module procedure dot
  end interface
  interface operator(.neg.)
    module procedure neg
  end interface
  interface operator(.plus.)
    module procedure plus
  end interface
  interface operator(+)
    module procedure add_logical
  end interface
contains
  function cross(a, b) result(c)
    real, intent(in) :: a(3), b(3)
    real :: c(3)
    c = (/ a(2)*b(3) - a(3)*b(2), a(3)*b(1) - a(1)*b(3), a(1)*b(2) - a(2)*b(1) /)
  end function
  real function dot(a, b)
    real, intent(in) :: a(:), b(:)
    dot = sum(a * b)
  end function
  function neg(a) result(c)
    real, intent(in) :: a(:)
    real :: c(size(a))
    c = -a
  end function
  real function plus(a, b)
    real, intent(in) :: a, b
    plus = a * 10 + b
  end function
  function add_logical(a, b) result(c)
    logical, intent(in) :: a(:), b(:)
    integer :: c(size(a))
    c = merge(1, 0, a) + merge(2, 0, b)
  end function
end module

module scaled_pairs
  implicit none
  type pair
    real :: c(2)
  end type
  interface operator(*)
    module procedure scale_pair
  end interface
  interface operator(==)
    module procedure same_pair
  end interface
  interface operator(-)
    module procedure negate_pair
  end interface
contains
  elemental function negate_pair(a) result(b)
    type(pair), intent(in) :: a
    type(pair) :: b
    b%c = -a%c
  end function
  elemental function scale_pair(r, a) result(b)
    real, intent(in) :: r
    type(pair), intent(in) :: a
    type(pair) :: b
    b%c = r * a%c
  end function
  elemental logical function same_pair(a, b)
    type(pair), intent(in) :: a, b
    same_pair = all(a%c == b%c)
  end function
end module

program defined_operator_array_operands
  use vector_operators
  use scaled_pairs
  implicit none
  type(pair) :: w(3)
  real :: r(3) = (/ 1., 2., 3. /)
  integer :: i
  real :: x(3) = (/ 1., 2., 0. /), y(3) = (/ 0., 1., 3. /), z(3)
  real :: s = 1., t = 2.
  z = (x + y) .cross. (x - y)
  print '(3f7.1)', z
  print '(3f7.1)', (2 * x) .cross. (y * 3)
  print '(f7.1)', (x + y) .dot. (x - y)
  print '(f7.1)', ((x + y) .cross. (x - y)) .dot. (y + 1.)
  print '(3i3)', (x > 0.) + (y > 0.)
  z = .neg. (x + y) + x
  print '(3f7.1)', z
  z = x * 2 + .neg. (x - y)
  print '(3f7.1)', z
  z = (x .cross. (y + x)) * 2 - y
  print '(3f7.1)', z
  print '(2f7.1)', 1 + ((s + t) .plus. (s - t)) * 2, (s * t) .plus. (t - s) + 1
  do i = 1, 3
    w(i)%c = real(i)
  end do
  w = (r + 1.) * w
  print '(6f7.1)', w
  w = (r * 0 + s) * ((r - 1.) * w)
  print '(6f7.1)', w
  print '(3l2)', (r * w) == ((4 - r) * w(1:3))
  do i = 1, 3
    w(i)%c = (/ real(i), 1. /)
  end do
  w = -((r - 2.5) * w)
  print '(6f7.1)', w
end program
