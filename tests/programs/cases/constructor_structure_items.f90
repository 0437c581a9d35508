! Structure constructors with array components as items of array
! constructors: the components' values read the implied DO's variable
! (a scalar spread over the component, a nested array constructor), or
! not; elemental defined operations on the results.
module structure_items_m
  implicit none
  type vec3
    real :: c(3)
  end type vec3
  type tagged
    character(len=4) :: tag
    integer :: k(2)
  end type tagged
  interface operator(+)
    module procedure add
  end interface
contains
  elemental function add(a, b) result(r)
    type(vec3), intent(in) :: a, b
    type(vec3) :: r
    r%c = a%c + b%c
  end function add
end module structure_items_m

program constructor_structure_items
  use structure_items_m
  implicit none
  type(vec3) :: a, v(3)
  type(tagged) :: t(4)
  integer :: i, j
  real :: x
  x = 4.0
  a = vec3((/ 1., 2., 3. /))
  v = (/ (vec3(real(i)), i = 1, 3) /)
  print '(3f5.1)', v
  v = (/ (vec3((/ real(i), 0., x /)), i = 1, 3) /)
  print '(3f5.1)', v
  v = (/ vec3((/ x, 0., 1. /)), vec3(x), vec3((/ 1., x, real(2) /)) /)
  print '(3f5.1)', v
  v = (/ (vec3(real(i)), i = 1, 3) /) + a
  print '(3f5.1)', v
  t = (/ ((tagged('ab', (/ i, j /)), j = 1, 2), i = 1, 2) /)
  print '(4(a,2i2,1x))', t
  t(2:3) = (/ (tagged(achar(64 + i), 10 * i), i = 1, 2) /)
  print '(4(a,2i2,1x))', t
end program constructor_structure_items
