! An actual argument that calls a function, read by the result bounds or
! length of the function it is passed to: the call is made once, and the
! callee sees the value the bounds were computed from.
module rbca_calls
  implicit none
  integer :: calls = 0
contains
  function seq(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    integer :: i
    r = (/ (i, i = 1, n) /)
  end function
  function spread_to(x, n) result(r)
    real, intent(in) :: x
    integer, intent(in) :: n
    real :: r(n, 2)
    r = x
  end function
  function label(n) result(s)
    integer, intent(in) :: n
    character(len=n) :: s
    s = repeat('*', n)
  end function
  integer function bump()
    calls = calls + 1
    bump = calls + 2
  end function
  real function half()
    calls = calls + 1
    half = 0.5 * calls
  end function
end module

program result_bounds_called_actuals
  use rbca_calls
  implicit none
  integer :: v(8)
  print '(10i3)', seq(bump())
  print '(i0)', calls
  print '(i0, 1x, i0)', size(seq(bump() + 1)), calls
  v = 0
  v(1:bump()) = seq(calls + 2)
  print '(8i3)', v
  print '(6f5.1)', spread_to(half(), 3)
  print '(i0)', calls
  print '(a, "|")', label(bump())
  print '(i0)', calls
end program
