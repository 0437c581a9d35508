! Array function results whose bounds are expressions of the dummies: the
! caller evaluates them from the actual arguments (SIZE and LBOUND/UBOUND of
! an assumed-shape dummy, sums and products of scalar dummies, a lower
! bound from a dummy), an empty result, one allocated above the static
! limit, results in expressions and as actual arguments, and a function
! called by a later internal procedure.
program function_result_bounds
  implicit none
  real :: x(5) = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  integer :: m(2, 3), i, n
  real, allocatable :: big(:)
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  print '(5f6.1)', doubled(x)
  print '(5f6.1)', doubled(x(2:4)) + 1.0
  print '(i3)', size(doubled(x(3:2)))
  print '(6i4)', ramp(5)
  print '(i4)', sum(ramp(0)), size(ramp(-3))
  print '(8i4)', twice(4)
  n = 2
  print '(4i4)', span(n, n + 3)
  print '(4i4)', span(3 * n, 3 * n + 1), sum(span(n, 2 * n))
  print '(6i4)', flipped(m)
  print '(4i4)', shape(flipped(m)), shape(flipped(m(:, 2:3)))
  print '(i12)', sum(ramp(1500)), size(ramp(1499))
  allocate (big(1201))
  big = doubled(real(ramp(1200)))
  print '(i6,f10.1)', size(big), big(1200)
  print '(f8.2)', total(doubled(x) * 0.5)
  x = doubled(x) + doubled(x) * 2
  where (doubled(x) > 20.0) x = -doubled(x(5:1:-1))
  print '(5f6.1)', x
  print '(4i4)', widened(3)
  print '(2i4)', lbound(ramp(2)), ubound(span(n, 5))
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
  function twice(k) result(r)
    integer, intent(in) :: k
    integer :: r(2 * k)
    integer :: j
    r = (/ (j, j = 1, 2 * k) /)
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
    integer :: r(size(a, 2), size(a, 1))
    r = transpose(a)
  end function
  real function total(v)
    real, intent(in) :: v(:)
    total = sum(v)
  end function
  function widened(k) result(r)
    integer, intent(in) :: k
    integer :: r(k + 1)
    r(1:k) = ramp(k - 1)
    r(k + 1) = -1
  end function
end program
