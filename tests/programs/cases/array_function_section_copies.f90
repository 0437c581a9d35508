! Non-contiguous sections passed to explicit-shape dummies of array
! functions referenced in array statements, conditions and WHERE masks:
! each section is copied in (and back) before the statement's loops.
! Scalar functions given such sections inside array statements too.
module section_copy_functions
contains
  function dbl(x) result(r)
    real, intent(in) :: x(3)
    real :: r(3)
    r = 2.0 * x
  end function
  ! Changes its argument: the copy is given back after the call.
  function bump(x) result(r)
    integer :: x(3)
    integer :: r(3)
    x = x + 10
    r = x
  end function
  function twice(m, n) result(r)
    integer, intent(in) :: n
    real, intent(in) :: m(n, 2)
    real :: r(n, 2)
    r = m + m
  end function
  ! More elements than a static result area holds.
  function scaled(x, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: x(n)
    integer :: r(n)
    r = 3 * x
  end function
  real function tot(x)
    real :: x(3)
    tot = x(1) + 10.0 * x(2) + 100.0 * x(3)
    x = -x
  end function
end module

program array_function_section_copies
  use section_copy_functions
  real :: a(6), v(3), m(4, 4), w(2, 2)
  integer :: k(6), j(3), big(4000), s(2000)
  integer :: i
  a = (/ 1., 2., 3., 4., 5., 6. /)
  v = dbl(a(3:1:-1))
  print '(3f6.1)', v
  v = dbl(a(::2)) + 1.0
  print '(3f6.1)', v
  v = dbl(a(::2)) + dbl(a(6:2:-2))
  print '(3f6.1)', v
  v = a(1:3) * dbl(a(2::2))
  print '(3f6.1)', v
  v(3:1:-1) = dbl(a(::2))
  print '(3f6.1)', v
  a(1:3) = dbl(a(2::2))
  print '(6f6.1)', a
  a = (/ 1., 2., 3., 4., 5., 6. /)
  if (any(dbl(a(::2)) > 9.0)) print '(a)', 'any'
  if (all(dbl(a(2::2)) > 9.0)) print '(a)', 'all'
  v = 0.0
  where (dbl(a(6:2:-2)) > 5.0) v = 1.0
  print '(3f6.1)', v
  k = (/ (i, i = 1, 6) /)
  j = bump(k(::2)) - 1
  print '(3i4)', j
  print '(6i4)', k
  m = reshape((/ (real(i), i = 1, 16) /), (/ 4, 4 /))
  w = twice(m(1:4:3, 2:4:2), 2) + 0.5
  print '(4f6.1)', w
  big = (/ (i, i = 1, 4000) /)
  s = scaled(big(4000:1:-2), 2000) + 1
  print '(4i6)', s(1), s(2), s(1999), s(2000)
  print '(i10)', sum(scaled(big(::2), 2000))
  v = tot(a(5:1:-2)) + a(2:6:2)
  print '(3f8.1)', v
  print '(6f6.1)', a
  where (a(2:4) > tot(a(5:1:-2))) v = 0.0
  print '(3f8.1)', v
  print '(6f6.1)', a
end program
