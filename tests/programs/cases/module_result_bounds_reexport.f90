! Functions whose array results take their bounds from the dummies (SIZE,
! LBOUND, UBOUND of an assumed-shape or explicit dummy, and scalar dummies),
! used through a module that only uses their module, and through one more;
! one of them as a defined operator too.
module rb_base
  implicit none
  interface operator(.twice.)
    module procedure doubled
  end interface
contains
  function doubled(x) result(r)
    real, intent(in) :: x(:)
    real :: r(size(x))
    r = x * 2.0
  end function
  function extended(x, n) result(r)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    real :: r(lbound(x, 1):ubound(x, 1) + 1)
    r(1:n) = x
    r(n + 1) = -1.0
  end function
  function columns(m) result(r)
    integer, intent(in) :: m(:, :)
    integer :: r(size(m, 2))
    r = sum(m, 1)
  end function
  function squares(n, k) result(r)
    integer, intent(in) :: n, k
    integer :: r(n:k)
    integer :: i
    do i = n, k
      r(i) = i * i
    end do
  end function
end module
module rb_middle
  use rb_base
end module
module rb_outer
  use rb_middle
end module
program module_result_bounds_reexport
  use rb_outer
  implicit none
  real :: v(3)
  integer :: m(2, 4), i, j
  v = (/ 1.0, 2.0, 3.0 /)
  do j = 1, 4
    do i = 1, 2
      m(i, j) = 10 * i + j
    end do
  end do
  print '(3f6.1)', doubled(v)
  print '(3f6.1)', .twice. (v + 1.0)
  print '(4f6.1)', extended(v, 3)
  print '(i3)', size(doubled(v(1:2)))
  print '(4i4)', columns(m)
  print '(4i4)', squares(2, 5)
  print '(2i4)', size(squares(4, 3)), sum(squares(3, 4))
end program
