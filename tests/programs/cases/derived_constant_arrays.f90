! Arrays of derived type as named constants and as initial values: whole,
! by element, by component, as actual arguments and scalar structures
! given to every element.
module defs
  implicit none
  type pt
    integer :: i
    real :: r
  end type
  type box
    character(len=3) :: name
    type(pt) :: corner(2)
    integer :: n(3)
  end type
end module
program p
  use defs
  implicit none
  type(pt), parameter :: pp(3) = (/ pt(1, 2.0), pt(3, 4.0), pt(5, 6.0) /)
  type(pt), parameter :: same(2) = pt(7, 8.0)
  type(pt), parameter :: origin(2) = (/ pt(0, 0.5), pt(1, 1.5) /)
  type(box), parameter :: boxes(2) = (/ box('abc', (/ pt(1, 1.0), pt(2, 2.0) /), (/ 1, 2, 3 /)), &
                                        box('xyz', (/ pt(3, 3.0), pt(4, 4.0) /), 9) /)
  type(pt) :: q(3) = (/ pt(5, 6.0), pt(7, 8.0), pt(9, 1.0) /)
  type(pt) :: r(2) = pt(4, 0.25)
  type(box) :: b(2) = boxes
  type(pt) :: w(3)
  integer :: k
  w = pp
  print '(3(i2, f5.1))', w
  k = 2
  print '(i2, f5.1)', pp(k)
  print '(3i2, 3f5.1)', pp%i, pp%r
  print '(2(i2, f5.1))', same, r
  print '(3(i2, f5.1))', q
  print '(a4, 2(i2, f4.1), 3i2)', boxes(2)%name, boxes(2)%corner, boxes(2)%n
  print '(a4, 2(i2, f4.1), 3i2)', b(1)
  print '(2i2, 2f5.1)', origin%i, origin(1)%r, origin(2)%r
  call show(pp)
  call show(pp(2:3))
contains
  subroutine show(a)
    type(pt), intent(in) :: a(:)
    print '(i2, ":", 3(i2, f5.1))', size(a), a
  end subroutine
end program
