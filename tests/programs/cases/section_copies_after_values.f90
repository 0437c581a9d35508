! Function references whose non-contiguous section actuals need copy loops
! after the statement computed a value (an earlier call's result, a
! product): the call runs at the statement's start, in scalar and array
! assignments, IF and ELSE IF conditions, DO bounds, output lists and
! CALL actuals, WHERE masks and implied DOs; copy-back of a section the
! function changes.
program section_copies_after_values
  real :: s(8), t(8), x, v(3), a(4), b(4)
  integer :: i, n
  n = 8
  s = (/ (real(i), i = 1, 8) /)
  t = (/ (real(10*i), i = 1, 8) /)
  print *, g(s(1:n:2)) * 2.0 - g(t(1:n:4)), g(s(2:n:2)) + 1.0
  if (g(s(1:n:2)) * 10.0 > g(t(1:n:4))) then
    print *, 'bigger'
  else if (h(2.0) + g(s(3:n:3)) > 5.0) then
    print *, 'second'
  end if
  do i = 1, int(h(1.0) + g(s(1:n:4)))
    x = real(i)
  end do
  print *, x
  x = 1.5
  x = x * bump(s(1:n:2)) + bump(t(1:n:4))
  print *, x, s(1), t(1)
  v = 2.0 * h(3.0) + dbl(s(1:6:2))
  print *, v
  x = h(1.0)
  v = x + dbl(s(8:4:-2)) * h(2.0)
  print *, v
  call show(h(1.0) + g(s(1:n:2)))
  s = (/ (real(i), i = 1, 8) /)
  a = (/ 1.0, 2.0, 3.0, 4.0 /)
  s(1:4) = g(s(1:n:2)) + s(5:8)
  print *, s
  a = dbl4(a(4:1:-1)) + sum(a) + g(a(1:4:2))
  print *, a
  b = a(4:1:-1) + maxval(a)
  a(2:4) = a(1:3) + dbl(a(4:2:-1)) + size(a)
  print *, a, b
  s(2:8:2) = h(1.0) + g(s(1:n:2)) + s(1:n:2)
  print *, s
  ! Three copies, copies inside an array statement after another call's
  ! value, in an implied DO and in a WHERE mask.
  s = (/ (real(i), i = 1, 8) /)
  t = (/ (real(10*i), i = 1, 8) /)
  x = g(s(1:n:2)) * 2.0 - g(t(1:n:4)) + g(s(2:n:2))
  print *, x
  v = 1.0
  v = v + g(s(1:n:2)) * h(2.0) + g(t(2:n:3))
  print *, v
  print *, (g(s(i:n:2)) + h(1.0) * g(t(i:n:3)), i = 1, 2)
  v = (/ 10.0, 50.0, 90.0 /)
  where (v > g(s(1:n:2)) * h(1.0) + g(t(1:n:4))) v = -1.0
  print *, v
contains
  real function g(a)
    real :: a(*)
    g = a(1) + a(2)
  end function
  real function bump(a)
    real :: a(*)
    a(1) = a(1) + 100.0
    bump = a(2)
  end function
  real function h(y)
    real :: y
    h = y
  end function
  function dbl(a) result(r)
    real :: a(3)
    real :: r(3)
    r = 2.0 * a
  end function
  subroutine show(y)
    real :: y
    print *, 'show', y
  end subroutine
  function dbl4(a) result(r)
    real :: a(4)
    real :: r(4)
    r = 2.0 * a
  end function
end program
