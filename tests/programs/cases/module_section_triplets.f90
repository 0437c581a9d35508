! Bounds of module function results from sections of assumed-size and
! adjustable dummies with two or more triplets.
module section_triplets
  implicit none
contains
  function f(w, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: w(0:3, *)
    integer :: r(sum(w(1:2, 1:n)))
    r = 1
  end function
  function g(w, m, n) result(r)
    integer, intent(in) :: m, n
    integer, intent(in) :: w(m, n, 2)
    integer :: r(maxval(w(2:m:2, 1, :)) + count(w(:, 2:n, 1:2) > 5))
    r = 2
  end function
  function h(x, n) result(r)
    integer, intent(in) :: n
    real, intent(in) :: x(2:n + 1, n)
    integer :: r(count(x(:, n:1:-2) > 1.5))
    r = 3
  end function
  function e(w, n) result(r)
    integer, intent(in) :: n
    integer, intent(in) :: w(3, *)
    integer :: r(sum(w(3:n, 1:2)) + 1)
    r = 4
  end function
end module
program section_triplets_user
  use section_triplets
  implicit none
  integer :: a(4, 3), b(3, 3, 2), i
  real :: x(9)
  a = reshape((/ (i, i = 1, 12) /), (/ 4, 3 /))
  b = reshape((/ (mod(i * 7, 10), i = 1, 18) /), (/ 3, 3, 2 /))
  x = (/ (0.5 * i, i = 1, 9) /)
  print '(4i4)', size(f(a, 2)), size(f(a, 3)), size(g(b, 3, 3)), size(g(b, 2, 2))
  print '(2i4)', size(h(x, 3)), size(h(x, 2))
  print '(2i4)', size(e(a, 2)), size(e(a, 3))
end program
