! A defined assignment inside FORALL is refused with a message (2553; 2540
! for a specific that is not PURE), never an internal error.
module fadef
  implicit none
  type t
    integer :: v
  end type t
  type u
    integer :: w
  end type u
  interface assignment(=)
    module procedure set, setu
  end interface
contains
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine set
  subroutine setu(a, i)
    type(u), intent(out) :: a
    integer, intent(in) :: i
    a%w = i
  end subroutine setu
end module fadef
program forall_defined_assignment
  use fadef
  implicit none
  type(t) :: x(5)
  type(u) :: y(5)
  integer :: i
  forall (i = 1:5, mod(i, 2) == 1) x(i) = i
  forall (i = 1:5)
    x(i) = -i
  end forall
  forall (i = 1:5) y(i) = i
  x = 1
  print *, x%v
end program forall_defined_assignment
