! Elemental defined assignments right after a WHERE statement and a WHERE
! construct assign every element.
module wdefm
  implicit none
  type t
    integer :: v
  end type
  interface assignment(=)
    module procedure set
  end interface
contains
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine
end module
program where_then_defined_assign
  use wdefm
  implicit none
  type(t) :: x(5)
  integer :: i, k(5)
  k = (/ (i, i = 1, 5) /)
  where (k > 2) k = 0
  x = k
  print *, x%v
  where (k > 0)
    k = 1
  end where
  x = k
  print *, x%v
end program where_then_defined_assign
