! A defined assignment inside FORALL or WHERE is refused with a message
! (2553; 2540 for a specific that is not PURE inside FORALL), never an
! internal error or an assignment that ignores the mask; after the WHERE
! statement and construct it is taken.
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
  integer :: i, k(5)
  forall (i = 1:5, mod(i, 2) == 1) x(i) = i
  forall (i = 1:5)
    x(i) = -i
  end forall
  forall (i = 1:5) y(i) = i
  x = 1
  k = 1
  where (k > 2) x = k
  where (k > 3)
    x = 1
  elsewhere
    x = k
  end where
  where (k > 0) k = 2
  x = k
  where (k > 0)
    k = 3
  end where
  x = k
  print *, x%v
end program forall_defined_assignment
