! Array constructors with implied DOs as actual arguments of functions whose
! result bounds are SIZE of the dummy: the caller evaluates the bounds from
! the actual, and the constructor's values still reach the function.
module cab_ops
  implicit none
  interface operator(.x.)
    module procedure times
  end interface
contains
  function times(a, b) result(c)
    real(8), intent(in) :: a(:, :), b(:, :)
    real(8) :: c(size(a, 1), size(b, 2))
    c = matmul(a, b)
  end function
end module

program ctor_actual_result_bounds
  use cab_ops
  implicit none
  integer, parameter :: n = 3
  real(8) :: a(n, n), c(n, n), w(n * n)
  integer :: i, j
  forall (i = 1:n, j = 1:n) a(i, j) = 10 * i + j
  c = copy2(reshape((/ ((dble(i + 10 * j), i = 1, n), j = 1, n) /), (/ n, n /)))
  print '(3f6.1)', c
  w = copy1((/ ((dble(i * j), i = 1, n), j = 1, n) /))
  print '(9f5.1)', w
  c = a .x. reshape((/ ((merge(1d0, 0d0, i == j), i = 1, n), j = 1, n) /), (/ n, n /))
  print '(l2)', all(c == a)
  print '(3f6.1)', copy2(reshape((/ ((dble(i - j), i = 1, j), j = 1, n) /), (/ 2, 3 /)))
contains
  function copy2(b) result(r)
    real(8), intent(in) :: b(:, :)
    real(8) :: r(size(b, 1), size(b, 2))
    r = b
  end function
  function copy1(b) result(r)
    real(8), intent(in) :: b(:)
    real(8) :: r(size(b))
    r = b
  end function
end program
