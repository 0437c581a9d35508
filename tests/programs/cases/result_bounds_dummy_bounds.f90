! Result bounds from SIZE, LBOUND and UBOUND of the callee's dummies: the
! dummy's own bounds (declared lower bounds, an assumed-shape dummy's
! extents from its actual), never the actual's; LBOUND 1 and UBOUND 0
! for an empty dimension. Module procedures and internal ones.
module rbdb_funcs
  implicit none
  integer :: calls = 0
contains
  function bumps(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    calls = calls + 1
    r = calls
  end function
  function up_plain(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(ubound(v, 1))
    r = 1
  end function
  function up_zero(v) result(r)
    integer, intent(in) :: v(0:)
    integer :: r(lbound(v, 1):ubound(v, 1) + 1)
    r = 2
  end function
  function up_from(v, lo) result(r)
    integer, intent(in) :: lo, v(lo:)
    integer :: r(ubound(v, 1))
    r = 3
  end function
  function low_plain(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(lbound(v, 1) + 1)
    r = 5
  end function
  function up_second(v) result(r)
    integer, intent(in) :: v(:, :)
    integer :: r(ubound(v, 2))
    r = 6
  end function
  function low_neg(v) result(r)
    integer, intent(in) :: v(-1:)
    integer :: r(lbound(v, 1) + 3)
    r = 7
  end function
  function size_expl(v, n) result(r)
    integer, intent(in) :: n, v(n)
    integer :: r(size(v))
    r = 8
  end function
  function low_expl(v, n) result(r)
    integer, intent(in) :: n, v(n:n + 1)
    integer :: r(lbound(v, 1))
    r = 9
  end function
  function up_expl(v, n) result(r)
    integer, intent(in) :: n, v(n:n + 1)
    integer :: r(ubound(v, 1))
    r = 10
  end function
  function assumed_size(v, n) result(r)
    integer, intent(in) :: n, v(n, *)
    integer :: r(size(v, 1) + lbound(v, 2))
    r = 11
  end function
  function two_d(v) result(r)
    integer, intent(in) :: v(0:, 5:)
    integer :: r(ubound(v, 1) + lbound(v, 2) - 2)
    r = 12
  end function
  subroutine in_module()
    integer :: x0(0:5)
    x0 = 0
    print '(a, i0)', 'module up_plain 6: ', size(up_plain(x0))
  end subroutine
end module

program result_bounds_dummy_bounds
  use rbdb_funcs
  implicit none
  integer :: x0(0:5), x(8), y(-1:1, 3:4)
  x0 = 0
  x = 0
  y = 0
  call in_module()
  print '(a, i0)', 'up_plain 6: ', size(up_plain(x0))
  print '(a, i0)', 'up_zero 7: ', size(up_zero(x0))
  print '(a, i0)', 'up_from 8: ', size(up_from(x0, 3))
  print '(a, i0)', 'low_plain 2: ', size(low_plain(x0))
  print '(a, i0)', 'up_second 2: ', size(up_second(y))
  print '(a, i0)', 'low_neg 2: ', size(low_neg(x))
  print '(a, i0)', 'low_neg empty 4: ', size(low_neg(x(1:0)))
  print '(a, i0)', 'size_expl 3: ', size(size_expl(x, 3))
  print '(a, i0)', 'low_expl 3: ', size(low_expl(x, 3))
  print '(a, i0)', 'up_expl 4: ', size(up_expl(x, 3))
  print '(a, i0)', 'assumed_size 3: ', size(assumed_size(x, 2))
  print '(a, i0)', 'two_d 4: ', size(two_d(reshape(x0, (/ 2, 3 /))))
  print '(a, i0)', 'up_from called 6: ', size(up_from(bumps(3), 4))
  print '(a, i0)', 'calls 1: ', calls
  print '(a, i0)', 'internal up 6: ', size(i_up(x0))
  print '(a, i0)', 'internal up_from 8: ', size(i_up_from(x0, 3))
  print '(a, i0)', 'internal low 2: ', size(i_low(x0))
  print '(a, i0)', 'internal const 6: ', size(i_const(x0(1:3)))
  print '(a, i0)', 'internal two_d 4: ', size(i_two_d(reshape(x0, (/ 2, 3 /))))
  print '(a, i0)', 'internal two_d 4: ', size(i_two_d(reshape(bumps(6), (/ 2, 3 /))))
  print '(a, i0)', 'calls 2: ', calls
  print '(4i3)', i_range(bumps(4))
  print '(a, i0)', 'calls 3: ', calls
contains
  function i_up(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(ubound(v, 1))
    r = 1
  end function
  function i_up_from(v, lo) result(r)
    integer, intent(in) :: lo, v(lo:)
    integer :: r(ubound(v, 1))
    r = 3
  end function
  function i_low(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(lbound(v, 1) + 1)
    r = 5
  end function
  function i_const(v) result(r)
    integer, intent(in) :: v(2:4)
    integer :: r(lbound(v, 1) + ubound(v, 1))
    r = 4
  end function
  function i_two_d(v) result(r)
    integer, intent(in) :: v(0:, 5:)
    integer :: r(ubound(v, 1) + lbound(v, 2) - 2)
    r = 12
  end function
  function i_range(v) result(r)
    integer, intent(in) :: v(0:)
    integer :: r(lbound(v, 1):ubound(v, 1))
    r = v + lbound(r, 1)
  end function
end program
