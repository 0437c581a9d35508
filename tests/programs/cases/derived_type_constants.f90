! Derived-type named constants: in expressions, as actual arguments, as
! initial values of variables, as components of other constants, through
! USE (CHARACTER, array, COMPLEX and POINTER components among them).
module shapes
  type pt
    real :: x, y
  end type
  type box
    type(pt) :: lo, hi
    integer :: id
  end type
  type tagged
    character(len=6) :: name
    integer :: v(2, 2)
    complex :: z
    type(pt) :: at
    real, pointer :: p
  end type
  type(pt), parameter :: origin = pt(1.5, -2.0)
  type(box), parameter :: unit_box = box(pt(0.0, 0.0), pt(1.0, 1.0), 7)
  type(tagged), parameter :: label = tagged('ab', reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /)), (0.5, -1.5), &
                                            origin, null())
  type(tagged), parameter :: filled = tagged('toolongname', reshape((/ 9, 8, 7, 6 /), (/ 2, 2 /)), (1.0, 0.0), pt(2.0, 3.0), null())
contains
  real function width(b)
    type(box), intent(in) :: b
    width = b%hi%x - b%lo%x
  end function
end module
program p
  use shapes
  type(pt), parameter :: corner = pt(3.0, 4.0)
  type(pt) :: q = origin
  type(box) :: b = unit_box
  type(tagged) :: t = label
  type(pt) :: r
  integer, parameter :: n = unit_box%id * 2
  integer, parameter :: k = label%v(2, 1) + filled%v(1, 2)
  print '(2f7.2)', origin%x, origin%y
  print '(2f7.2)', q
  r = corner
  print '(2f7.2)', r%x + origin%x, r%y * 2
  print '(f7.2, 2i4)', width(unit_box), n, k
  print '(5f7.2)', b%lo, b%hi, width(b)
  call show(corner)
  r = pt(origin%x + corner%x, 0.0)
  print '(2f7.2)', r
  print '(a, "|", 4i3, 4f6.2, l2)', label%name, label%v, label%z, label%at, associated(t%p)
  print '(a, "|", 4i3, 4f6.2)', t%name, t%v, t%z, t%at
  print '(a, "|", 4i3, 4f6.2)', filled%name, filled%v, filled%z, filled%at
  print '(i3)', sum(label%v)
contains
  subroutine show(a)
    type(pt), intent(in) :: a
    print '(a, 2f7.2)', 'show', a
  end subroutine
end program
