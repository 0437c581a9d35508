! Structure constructors of types with allocatable components: as values
! of assignments, as actual arguments, nested, and from arrays of run-time
! shape.
module bags
  implicit none
  type bag
    character(len=3) :: label
    integer, allocatable :: v(:)
    real, allocatable :: m(:, :)
  end type
  type shelf
    integer :: id
    type(bag) :: b
  end type
contains
  subroutine show(x)
    type(bag), intent(in) :: x
    print '(a, i3, ":", 10i4)', x%label, size(x%v), x%v
    print '(2i3, 10f5.1)', size(x%m, 1), size(x%m, 2), x%m
  end subroutine
  integer function total(x)
    type(bag), intent(in) :: x
    total = sum(x%v)
  end function
  subroutine build(a, x)
    integer, intent(in) :: a(:)
    type(bag), intent(out) :: x
    real :: grid(2, 3)
    grid = 1.5
    x = bag('asm', a(2:), grid)
  end subroutine
end module
program p
  use bags
  implicit none
  type(bag) :: x, y(2)
  type(shelf) :: s
  integer, allocatable :: w(:)
  real :: r(1, 2)
  integer :: i
  r = reshape((/ 0.5, 2.5 /), (/ 1, 2 /))
  x = bag('one', (/ 1, 2, 3 /), r)
  call show(x)
  x = bag('two', (/ 4, 5 /), r)
  call show(x)
  allocate (w(4))
  w = (/ (10 * i, i = 1, 4) /)
  call show(bag('tmp', w, r))
  print '(i5)', total(bag('sum', w(2:3), r))
  do i = 1, 2
    y(i) = bag('yy' // char(48 + i), w(1:i), r)
  end do
  call show(y(1))
  call show(y(2))
  s = shelf(7, bag('nst', (/ 9, 8 /), r))
  print '(i3)', s%id
  call show(s%b)
  call build(w, x)
  call show(x)
end program
