! Overloaded structure constructors: a generic of the type's name is used
! when one of its specifics fits, the structure constructor otherwise (in an
! initialization, an array constructor, a nested constructor, a contained
! procedure, a specific's own body, and a module whose default is PRIVATE).
module overloaded_constructors_m
  interface pt
    module procedure pt_one, pt_same
  end interface
  type pt
    integer :: x
    real :: y
  end type
  type box
    type(pt) :: lo, hi
  end type
  interface box
    module procedure box_of
  end interface
contains
  function pt_one(x) result(p)
    integer, intent(in) :: x
    type(pt) :: p
    p%x = x * 10
    p%y = -1.0
  end function
  function pt_same(x, y) result(p)
    integer, intent(in) :: x
    integer, intent(in) :: y
    type(pt) :: p
    p%x = x + y
    p%y = 0.5
  end function
  function box_of(p) result(b)
    type(pt), intent(in) :: p
    type(box) :: b
    b%lo = p
    b%hi = pt(p%x + 1, p%y + 1.0)
  end function
end module
module overloaded_constructors_access
  private
  public :: ap, from_real, show_ap
  type ap
    integer :: x
  end type
  interface ap
    module procedure from_real
  end interface
contains
  function from_real(r) result(p)
    real, intent(in) :: r
    type(ap) :: p
    p = ap(int(r) + 100)
  end function
  subroutine show_ap(p)
    type(ap), intent(in) :: p
    print '(i4)', p%x
  end subroutine
end module
program main
  use overloaded_constructors_m
  use overloaded_constructors_access, only: ap, show_ap
  type(pt), parameter :: c = pt(7, 0.25)
  type(pt) :: a, b, q(2)
  type(box) :: bx
  integer :: n
  n = 4
  a = pt(n)
  b = pt(n, 2)
  q = (/ pt(1), pt(2, 3.5) /)
  bx = box(pt(5, 1.5))
  print '(i4,f6.2)', a%x, a%y, b%x, b%y, c%x, c%y
  print '(i4,f6.2)', q(1)%x, q(1)%y, q(2)%x, q(2)%y
  print '(i4,f6.2)', bx%lo%x, bx%lo%y, bx%hi%x, bx%hi%y
  bx = box(a, b)
  print '(i4,f6.2)', bx%lo%x, bx%lo%y, bx%hi%x, bx%hi%y
  call show_ap(ap(2.0))
  call show_ap(ap(2))
  call inner
contains
  subroutine inner
    type(pt) :: z
    z = pt(9)
    print '(i4,f6.2)', z%x, z%y
  end subroutine
end program
