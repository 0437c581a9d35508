! Array-valued component references as actual arguments and in intrinsic
! references: sections of array components, a component of every element
! of an array of structures, strided and two-dimensional sections, given
! to assumed-shape and explicit-shape dummies (the latter through a copy
! that is given back).
program component_section_actuals
  implicit none
  type t
    integer :: a(6)
    integer :: m(2, 3)
    integer :: c
  end type t
  type holder
    type(t) :: inner
  end type holder
  type(t) :: x, arr(4)
  type(holder) :: h(2)
  integer :: k
  do k = 1, 6
    x%a(k) = k * 10
  end do
  x%m = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  do k = 1, 4
    arr(k)%c = k
  end do
  h(1)%inner%a = 7
  h(2)%inner%a = (/ 1, 2, 3, 4, 5, 6 /)
  call show(x%a(2:5))
  call show(arr%c)
  call show(arr(2:4)%c)
  call show(x%a(1:6:2))
  call show(h(2)%inner%a(5:6))
  call show(h%inner%a(2))
  call show_matrix(x%m(:, 2:3))
  call first_three(x%a(2:6:2))
  call first_three(arr%c)
  call double(arr%c)
  print *, arr%c
  call double(x%a(3:6))
  print *, x%a
  print *, sum(x%a(2:5)), maxval(arr%c), size(arr(2:3)%c), sum(x%m(2, :))
  print *, lbound(x%a(2:5), 1), ubound(arr(2:4)%c, 1), ubound(x%m(:, 2:3), 2)
contains
  subroutine show(y)
    integer, intent(in) :: y(:)
    print *, size(y), y
  end subroutine show
  subroutine show_matrix(y)
    integer, intent(in) :: y(:, :)
    print *, shape(y), y
  end subroutine show_matrix
  subroutine first_three(y)
    integer, intent(in) :: y(3)
    print *, y
  end subroutine first_three
  subroutine double(y)
    integer, intent(inout) :: y(4)
    y = y * 2
  end subroutine double
end program component_section_actuals
