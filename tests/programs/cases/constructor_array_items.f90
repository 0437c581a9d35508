! Array constructors whose items are arrays of run-time size: user
! functions' results sized from the actuals (REAL, COMPLEX, SIZE of a
! dummy, in an implied DO, of no elements), COMPLEX arrays and sections.
module constructor_items_m
contains
  function rr(n) result(r)
    integer, intent(in) :: n
    real :: r(n)
    integer :: i
    do i = 1, n
      r(i) = 10 * i
    end do
  end function
  function ramp(n) result(r)
    integer, intent(in) :: n
    complex :: r(n)
    integer :: i
    do i = 1, n
      r(i) = cmplx(i, -i)
    end do
  end function
  function twice(a) result(r)
    integer, intent(in) :: a(:)
    integer :: r(size(a))
    r = 2 * a
  end function
end module
program constructor_array_items
  use constructor_items_m
  real :: x(6)
  integer :: v(6), perm(5) = (/5,4,3,2,1/), n, k, i
  complex :: c(4), d(3)
  complex(8) :: z(4), w(3)
  n = 2
  x = (/ (rr(k), k = 1, 3) /)
  print '(6f7.2)', x
  x = (/ (rr(k - 1), k = 2, 4) /) + (/ (rr(4 - k), k = 1, 3) /)
  print '(6f7.2)', x
  x = 1.0 + (/ rr(n + 1), rr(n - 1), rr(n) /)
  print '(6f7.2)', x
  print '(8f7.2)', (/ ramp(2), (9.0, 9.0) /)
  v = (/ twice(perm), 0 /)
  print '(6i4)', v
  v = (/ twice(perm(1:n)), twice(perm(n+1:)), -1 /)
  print '(6i4)', v
  print '(i4)', size((/ rr(n), rr(2 * n) /))
  n = 0
  print '(i4)', size((/ rr(n), rr(n) /))
  n = 3
  d = (/ ((1.0, -1.0) * i, i = 1, 3) /)
  c = (/ d(3:1:-1), (9.0, 9.0) /)
  print '(8f7.2)', c
  c = (/ (9.0, 9.0), d(1:n:2), d(n) /)
  print '(8f7.2)', c
  w = (/ ((0.5d0, 2.0d0) * i, i = 1, 3) /)
  z = (/ w(n:1:-1), (7d0, 7d0) /) * 2
  print '(8f7.2)', z
  c = (/ ramp(n), (0.0, 5.0) /)
  print '(8f7.2)', c
end program constructor_array_items
