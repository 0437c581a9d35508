! The forms of a defined assignment inside FORALL that are not compiled get
! 2553 (2540 for a specific that is not PURE), never an internal error or
! an assignment that ignores a mask: reading the variable and a CHARACTER
! right side of a length not constant that is no designator (a section
! bound that reads the variable, a substring and a right side of a type
! with allocatable components are compiled); a vector-subscripted variable
! gets 2523 even when the vector reads it.
module fadef
  implicit none
  type t
    integer :: v
  end type t
  type u
    integer :: w
  end type u
  type c
    character(len=4) :: s
  end type c
  type h
    integer, allocatable :: q(:)
  end type h
  interface assignment(=)
    module procedure set, setu, setc, setl, seth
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
  elemental subroutine setc(a, s)
    type(c), intent(out) :: a
    character(len=*), intent(in) :: s
    a%s = s
  end subroutine setc
  elemental subroutine setl(i, l)
    integer, intent(out) :: i
    logical, intent(in) :: l
    i = merge(1, 0, l)
  end subroutine setl
  elemental subroutine seth(a, b)
    type(t), intent(out) :: a
    type(h), intent(in) :: b
    a%v = size(b%q)
  end subroutine seth
end module fadef
program forall_defined_assignment
  use fadef
  implicit none
  type(t) :: x(5), z(2, 3)
  type(u) :: y(5)
  type(c) :: w(5)
  type(h) :: g(5)
  type(t), target :: p(5)
  integer :: i, k(5)
  k = 1
  forall (i = 1:5) y(i) = i
  forall (i = 1:2) z(i, 1:z(1, 1)%v) = i
  forall (i = 1:5) w(i) = w(6 - i)%s(1:i) // '.'
  forall (i = 1:5) p(i) = g(6 - i)
  forall (i = 1:2) z(i, z(i, :)%v) = i
  print *, p%v, x%v, z%v, y%w, w%s
end program forall_defined_assignment
