! Array components against values of other constant extents.
program component_extent_errors
  implicit none
  type w
    real :: a(3)
  end type
  type pair
    integer :: b(0:1, 2)
    type(w) :: p
  end type
  type(w) :: x, y(3)
  type(pair) :: q
  type(w), parameter :: c = w((/ 1.0, 2.0, 3.0, 4.0 /))
  real :: r4(4)
  integer :: i23(2, 3)
  r4 = 1.0
  i23 = 2
  x%a = r4
  x%a(1:2) = r4(1:3)
  y(2)%a = r4
  q%p%a = r4
  q%b = i23
  x = w((/ 1.0, 2.0, 3.0, 4.0 /))
  q = pair(reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /)), w((/ 1.0, 2.0 /)))
  print *, x%a, y(2)%a, q%b, c%a
end program component_extent_errors
