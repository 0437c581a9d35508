! A structure constructor actual that calls a function, read by the
! result bounds or length of the function it is passed to: the call is
! made once, and the callee sees the value the bounds were computed from.
module scca_funcs
  implicit none
  integer :: calls = 0
  type cfg
    integer :: n, m
  end type
contains
  integer function bump()
    calls = calls + 1
    bump = calls + 1
  end function
  function ramp(c) result(r)
    type(cfg), intent(in) :: c
    integer :: r(c%n)
    integer :: i
    r = (/ (c%m * i, i = 1, c%n) /)
  end function
  function grid(c) result(r)
    type(cfg), intent(in) :: c
    integer :: r(c%n, c%m + 1)
    r = c%n * 100 + c%m
  end function
  function name(c) result(r)
    type(cfg), intent(in) :: c
    character(len=c%n + c%m) :: r
    r = repeat('n', c%n) // repeat('m', c%m)
  end function
end module

program struct_ctor_called_actual
  use scca_funcs
  implicit none
  print '(10i4)', ramp(cfg(bump(), 2))
  print '(i0)', calls
  print '(10i4)', grid(cfg(bump(), 1))
  print '(i0)', calls
  print '(a, "|")', name(cfg(bump(), 2))
  print '(i0)', calls
  print '(10i4)', ramp(cfg(2, bump()))
  print '(i0)', calls
end program
