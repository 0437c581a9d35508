! Module functions whose array results have bounds that are expressions of
! the dummies, used from a program: the module file keeps the expressions
! (sums, products, signs, parentheses, a lower bound from a dummy, SIZE,
! LBOUND and UBOUND of dummy arrays) and the caller evaluates them from
! its actual arguments.
module result_shapes
  implicit none
contains
  function doubled(v) result(r)
    real, intent(in) :: v(:)
    real :: r(size(v))
    r = 2 * v
  end function
  function ramp(k) result(r)
    integer, intent(in) :: k
    integer :: r(k + 1)
    integer :: j
    do j = 1, k + 1
      r(j) = j * j
    end do
  end function
  function span(lo, hi) result(r)
    integer, intent(in) :: lo, hi
    integer :: r(lo:hi)
    integer :: j
    do j = lo, hi
      r(j) = 10 * j
    end do
  end function
  function flipped(a) result(r)
    integer, intent(in) :: a(:, :)
    integer :: r(size(a, 2), size(a, dim=1))
    r = transpose(a)
  end function
  function framed(a, k) result(r)
    integer, intent(in) :: a(:), k
    integer :: r(-k:(ubound(a, 1) - lbound(a, 1) + 1) * 2 - k - 1)
    r = 0
    r(-k:-k + size(a) - 1) = a
  end function
  function cubes(n) result(r)
    integer, intent(in) :: n
    integer :: r(n**2 / 2 - (-1))
    integer :: j
    r = (/ (j**3, j = 1, size(r)) /)
  end function
end module

program module_result_bounds
  use result_shapes
  implicit none
  real :: x(5) = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  integer :: m(2, 3), i, n
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  print '(5f6.1)', doubled(x)
  print '(5f6.1)', doubled(x(2:4)) + 1.0
  print '(6i4)', ramp(5)
  print '(i4)', sum(ramp(0)), size(ramp(-3))
  n = 2
  print '(4i4)', span(n, n + 3)
  print '(6i4)', flipped(m)
  print '(8i4)', framed(m(2, :), 1)
  print '(i4)', size(framed(m(1, :), n))
  print '(5i5)', cubes(3)
  print '(i12)', sum(ramp(1500))
end program
