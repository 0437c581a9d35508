! Bounds of function results and automatic arrays that read sections of
! dummy arrays, assumed-shape and adjustable, through array intrinsics; the
! caller sizes a result from its actual arguments, an adjustable dummy over
! the actual's storage (longer actuals, elements, strided sections).
module rbds_types
  implicit none
  type pt
    integer :: x, y
  end type
end module

program result_bound_dummy_sections
  use rbds_types
  implicit none
  integer, target :: x(7) = (/ 3, 9, 2, 8, 4, 11, 1 /)
  integer, target :: w(8) = (/ 3, -9, 2, 8, -4, 11, 1, 5 /)
  integer, pointer :: p(:)
  integer :: sz(2) = (/ 5, 3 /)
  type(pt) :: q(4)
  character(len=2) :: c(4) = (/ 'ab', '  ', 'cd', 'e ' /)
  integer :: y(2,3)
  real :: z(4) = (/ 1.5, 2.0, 0.5, 3.25 /)
  integer, allocatable :: k(:)
  y = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  ! Assumed shape.
  print '(i3,1x,10i2)', size(odd_max(x, 5)), odd_max(x, 3)
  print '(3i3)', size(odd_max(x(2:7), 5)), size(odd_max(x(7:1:-1), 7)), size(odd_max(x + 1, 1))
  print '(2i3)', size(tails(x, 2)), size(tails(x(3:6), 3))
  ! Adjustable.
  print '(i3,1x,10i2)', size(first_odd(x, 5)), first_odd(x, 3)
  print '(4i3)', size(first_odd(x(2:7), 5)), size(first_odd(x(7:1:-1), 7)), size(first_odd(x(3), 3)), &
                 size(first_odd(x * 2, 2))
  print '(2i3)', size(from_zero(x, 2, 6)), size(from_zero(x, 1, 3))
  print '(i3,1x,10i2)', size(rows(y, 2, 3)), rows(y, 2, 2)
  print '(i3,1x,10i2)', size(rows(x, 2, 2)), rows(x(2:7), 2, 3)
  print '(i3)', size(halves(z, 4))
  allocate(k(size(first_odd(x, 7))))
  k = first_odd(x, 7)
  print '(i3,1x,20i2)', size(k), k
  ! Whole adjustable dummies over actuals longer than the dummy, POINTER
  ! and assumed-shape actuals, bounds read through another dummy.
  print '(3i3)', size(positive(w, 4)), size(positive(w(2:), 4)), size(positive(w(8:1:-3), 3))
  p => w(1:8:2)
  print '(2i3)', size(positive(p, 4)), size(positive(p(2:), 2))
  call pass(w(2:8:2))
  print '(2i3)', size(leading(w, sz)), size(leading(w(3:), (/ 4, 4 /)))
  q = (/ pt(1, 2), pt(-1, 3), pt(4, -5), pt(6, 7) /)
  print '(2i3)', size(xs(q, 4)), size(xs(q(2:4), 3))
  print '(2i3)', size(nonblank(c, 4)), size(nonblank(c(2:3), 2))
  ! Automatic arrays.
  call scratch(x, 5)
  call scratch(x(2:), 6)
  call scratch_shaped(x, 5)
  call scratch_shaped(x(7:1:-2), 4)
  call grid(y, 2, 3)
contains
  function odd_max(v, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: v(:)
    integer :: r(maxval(v(1:n:2)))
    r = n
  end function
  function tails(v, k) result(r)
    integer, intent(in) :: k
    integer, intent(in) :: v(:)
    integer :: r(sum(v(k:)) - minval(v(:k)))
    r = 0
  end function
  function first_odd(v, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: v(n)
    integer :: r(maxval(v(1:n:2)))
    r = n
  end function
  function from_zero(v, k, n) result(r)
    integer, intent(in) :: k, n
    integer, intent(in) :: v(0:n)
    integer :: r(sum(v(k:)) - sum(v(:k)))
    r = 1
  end function
  function rows(a, m, n) result(r)
    integer, intent(in) :: m, n
    integer, intent(in) :: a(m, n)
    integer :: r(sum(a(2, 1:n)) + count(a(:, n) > 3))
    r = m + n
  end function
  function halves(w, n) result(r)
    integer, intent(in) :: n
    real, intent(in) :: w(n)
    real :: r(nint(sum(w(1:n:2)) + maxval(w(n/2:))))
    r = 0.0
  end function
  function positive(v, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: v(n)
    integer :: r(count(v > 0) + 10 * size(v))
    r = 0
  end function
  subroutine pass(u)
    integer, intent(in) :: u(:)
    print '(2i3)', size(positive(u, 4)), size(positive(u(2:3), 2))
  end subroutine
  function leading(v, k) result(r)
    integer, intent(in) :: k(2)
    integer, intent(in) :: v(k(1))
    integer :: r(count(v(1:k(2)) > 0) + 10 * size(v))
    r = 0
  end function
  function xs(v, n) result(r)
    integer, intent(in) :: n
    type(pt), intent(in) :: v(n)
    integer :: r(count(v(1:n)%x > 0) + 10 * sum(v%y))
    r = 0
  end function
  function nonblank(s, n) result(r)
    integer, intent(in) :: n
    character(len=2), intent(in) :: s(n)
    integer :: r(count(s(1:n) /= ' ') * 10 + count(s /= ' '))
    r = 0
  end function
  subroutine scratch(v, n)
    integer, intent(in) :: n
    integer, intent(in) :: v(n)
    integer :: t(maxval(v(2:n:2))), u(count(v(:n-1) > 3))
    t = 1
    u = 2
    print '(2i3)', size(t), size(u)
  end subroutine
  subroutine scratch_shaped(v, n)
    integer, intent(in) :: n
    integer, intent(in) :: v(:)
    integer :: t(maxval(v(2:n:2))), u(count(v(:n-1) > 3))
    t = 1
    u = 2
    print '(2i3)', size(t), size(u)
  end subroutine
  subroutine grid(a, m, n)
    integer, intent(in) :: m, n
    integer, intent(in) :: a(m, n)
    integer :: t(sum(a(1:m, n)), product(a(m, 1:2)))
    print '(2i3)', shape(t)
  end subroutine
end program
