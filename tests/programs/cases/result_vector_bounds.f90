program presvec
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /), k(2) = (/ 6, 2 /)
  integer :: m(3, 2) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 3, 2 /))
  real :: x(4) = (/ 0.5, 1.5, 2.5, 3.5 /)
  interface
    function ext(v, u) result(r)
      integer, intent(in) :: v(:), u(:)
      integer :: r(sum(v(u)) - 1)
    end function
  end interface
  print *, size(f1(a, 3)), size(f1(a(2:6), 5)), size(f2(a, k)), size(f3(m, 2))
  print *, size(f4(x, 2)), size(f5(a, 2)), size(f6(a)), size(g(a, 4))
  print *, size(f1((/ 2, 0, 5 /), 3)), size(f2(a(6:1:-1), k / 2)), shape(g(k, 1)), size(ext(a, k))
  print *, ext(a(2:5), (/ 1, 4 /))
contains
  function f1(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(sum(v((/ 1, n /))))
    r = 1
  end function
  function f2(v, u) result(r)
    integer, intent(in) :: v(:), u(:)
    integer :: r(maxval(v(u)) + product(v(u(2:1:-1))))
    r = 2
  end function
  function f3(w, j) result(r)
    integer, intent(in) :: w(:, :), j
    integer :: r(sum(w((/ 3, 1 /), j)))
    r = 3
  end function
  function f4(y, n) result(r)
    real, intent(in) :: y(:)
    integer, intent(in) :: n
    integer :: r(count(y((/ n, n + 1, 1 /)) > 1.0))
    r = 4
  end function
  function f5(v, n) result(r)
    integer, intent(in) :: v(6), n
    integer :: r(sum(v((/ n, 2 * n /))) - 1)
    r = 5
  end function
  function f6(v) result(r)
    integer, intent(in) :: v(*)
    integer :: r(sum(v((/ 6, 5 /))))
    r = 6
  end function
  function g(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(size(v((/ 1, 2, n /))), sum(abs(v((/ n /)))))
    r = 7
  end function
end program
function ext(v, u) result(r)
  implicit none
  integer, intent(in) :: v(:), u(:)
  integer :: r(sum(v(u)) - 1)
  r = u(1)
end function
