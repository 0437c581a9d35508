! Array constructor items that are sections whose subscripts call a
! function: the function is called once for each item, as the item is
! counted and stored from the same lowering.
module csc_calls
  implicit none
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function
end module

program constructor_section_calls
  use csc_calls
  implicit none
  type t
    integer :: v(5)
    character(len=2) :: c(2)
  end type
  type(t) :: w
  integer :: x(5) = (/ 1, 2, 3, 4, 5 /)
  integer, allocatable :: a(:)
  complex :: z(3) = (/ (1.0, 2.0), (3.0, 4.0), (5.0, 6.0) /)
  real(8) :: r(4) = (/ 0.5d0, 1.5d0, 2.5d0, 3.5d0 /)
  w%v = (/ 6, 7, 8, 9, 10 /)
  w%c = (/ 'ab', 'cd' /)
  print '(4i4)', (/ x(2:f(4)) /), calls
  print '(6i4)', (/ w%v(f(2):4), 0, x(f(5):) /), calls
  print '(2a,i4)', (/ w%c(f(1):2) /), calls
  print '(4f6.1,i4)', (/ z(f(2):3) /), calls
  print '(2i4)', sum((/ w%v(1:f(3)) /)), calls
  print '(3f6.2,i4)', (/ r(f(4):1:-f(2)), r(f(1)) /), calls
  allocate(a(3))
  a = (/ x(f(5):f(3):-1) /)
  print '(4i4)', a, calls
end program
