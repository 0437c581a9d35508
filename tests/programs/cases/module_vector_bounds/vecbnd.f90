module mvecbnd
  implicit none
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
  function f6(v) result(r)
    integer, intent(in) :: v(*)
    integer :: r(sum(v((/ 6, 5 /))))
    r = 6
  end function
  function f7(n, v) result(r)
    integer, intent(in) :: n, v(0:)
    integer :: r(sum(v((/ n, 0 /))))
    r = 7
  end function
end module
module mvecchr
  implicit none
contains
  function g2(w, k) result(r)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: k(:)
    integer :: r(count(w(k) == 'ab') + count(w((/ 1, 1 /))(1:1) == 'a'))
    r = 2
  end function
end module
