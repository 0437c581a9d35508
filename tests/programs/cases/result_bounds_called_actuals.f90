! An actual argument that calls a function, read by the result bounds or
! length of the function it is passed to: the call is made once, and the
! callee sees the value the bounds were computed from.
module rbca_calls
  implicit none
  integer :: calls = 0
  type cfg
    integer :: n
    real :: scale
  end type
contains
  function newcfg(n) result(c)
    integer, intent(in) :: n
    type(cfg) :: c
    calls = calls + 1
    c = cfg(n, 0.5 * calls)
  end function
  function ramp(c) result(r)
    type(cfg), intent(in) :: c
    real :: r(c%n)
    integer :: i
    r = (/ (c%scale * i, i = 1, c%n) /)
  end function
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
  function bumps(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    calls = calls + 1
    r = calls
  end function
  function twice(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(2 * size(v))
    r(1:size(v)) = v
    r(size(v) + 1:) = -v
  end function
  function firstn(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(min(n, size(v)))
    r = v(1:size(r))
  end function
  function fixed(v, n) result(r)
    integer, intent(in) :: n, v(n)
    integer :: r(n + 1)
    r(1:n) = v
    r(n + 1) = sum(v)
  end function
  function tags(n) result(w)
    integer, intent(in) :: n
    character(len=3) :: w(n)
    integer :: i
    calls = calls + 1
    do i = 1, n
      write(w(i), '(a, i2.2)') achar(96 + calls), i
    end do
  end function
  function shout(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=len(w) + 1) :: r(size(w))
    r = w // '!'
  end function
  real function half()
    calls = calls + 1
    half = 0.5 * calls
  end function
end module

program result_bounds_called_actuals
  use rbca_calls
  implicit none
  integer :: v(8), i, j
  print '(10i3)', seq(bump())
  print '(i0)', calls
  print '(i0)', size(seq(bump() + 1))
  print '(i0)', calls
  v = 0
  v(1:7) = seq(bump() + 2)
  print '(8i3)', v
  print '(6f5.1)', spread_to(half(), 3)
  print '(i0)', calls
  print '(a, "|")', label(bump())
  print '(i0)', calls
  print '(8i3)', twice(bumps(2))
  print '(i0)', calls
  print '(12i3)', twice(seq(bump()))
  print '(i0)', calls
  print '(i0)', size(twice(bumps(3)))
  print '(i0)', calls
  print '(8i3)', firstn((/ ((i * bump(), i = 1, 2), j = 1, 3) /), 4)
  print '(i0)', calls
  print '(8i3)', fixed(bumps(3), 3)
  print '(i0)', calls
  print '(4(a, 1x))', shout(tags(3))
  print '(i0)', calls
  print '(4f6.2)', ramp(newcfg(4))
  print '(i0)', calls
end program
