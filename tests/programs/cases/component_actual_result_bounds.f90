! Array results whose bounds read an element of an adjustable or
! assumed-shape dummy, called with whole array components, POINTER
! ones of steps among them.
program component_actual_result_bounds
  implicit none
  type box
    integer, pointer :: p(:)
    integer :: v(3)
    integer, pointer :: m(:,:)
  end type
  type(box) :: b
  integer, target :: a(9), t(4,4)
  integer :: i
  a = (/ 7, 1, 1, 3, 1, 1, 2, 1, 1 /)
  t = reshape((/ (i, i=1,16) /), (/ 4, 4 /))
  b%p => a(1:9:3)
  b%v = (/ 5, 2, 0 /)
  b%m => t(4:1:-3, 1:4:3)
  print *, size(f(b%p, 3)), f(b%p, 3)
  print *, size(f(b%v, 3)), f(b%v, 3)
  print *, size(g(b%p)), g(b%p)
  print *, size(g(b%v)), g(b%v)
  print *, size(h(b%m)), h(b%m)
  print *, size(f(b%m, 3)), f(b%m, 3)
contains
  function f(x, n) result(r)
    integer :: n
    integer :: x(n)
    integer :: r(x(2))
    r = x(1) + x(3)
  end function
  function g(x) result(r)
    integer :: x(:)
    integer :: r(x(2))
    r = x(1) + x(3)
  end function
  function h(x) result(r)
    integer :: x(:,:)
    integer :: r(x(2,1))
    r = x(1,2)
  end function
end program
