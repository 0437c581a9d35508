module msecbnd
  implicit none
contains
  function tail(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(v(2:)))
    r = 1
  end function
  function strided(v, n) result(r)
    integer, intent(in) :: v(0:), n
    integer :: r(sum(v(::2)) + product(v(n:n+1)), count(v(:n) > 1))
    r = 2
  end function
  function column(m, j) result(r)
    integer, intent(in) :: m(:, :), j
    integer :: r(maxval(m(:, j)):minval(m(2, :)) + 5)
    r = 3
  end function
  function fixed(v) result(r)
    integer, intent(in) :: v(0:5)
    integer :: r(sum(v(5:1:-2)))
    r = 4
  end function
end module
module mrealbnd
  implicit none
contains
  function above(x) result(r)
    real, intent(in) :: x(:)
    integer :: r(count(x > 0.5))
    r = 5
  end function
  function within(d, t) result(r)
    double precision, intent(in) :: d(:)
    real, intent(in) :: t
    integer :: r(count(abs(d) <= 1.5d0 * t) + count(d(2:) < -0.25))
    r = 6
  end function
end module
module melembnd
  implicit none
contains
  function odd(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(mod(v, 2)))
    r = 7
  end function
  function wrapped(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(sum(modulo(v, n)) + mod(n, 3))
    r = 8
  end function
  function clipped(v, lo, hi) result(r)
    integer, intent(in) :: v(:), lo, hi
    integer :: r(sum(max(lo, min(v, hi))))
    r = 9
  end function
  function rounded(x, v, n) result(r)
    real, intent(in) :: x(:)
    integer, intent(in) :: v(:), n
    integer :: r(sum(nint(x)) + sum(int(x * 2)), sum(sign(v, n)) + sum(dim(v, n)) + 20)
    r = 13
  end function
  function paired(v, u) result(r)
    integer, intent(in) :: v(:), u(:)
    integer :: r(count(max(v, u) > 2 * min(v, u)))
    r = 10
  end function
end module
module msubbnd
  implicit none
contains
  function initials(w) result(r)
    character(len=*), intent(in) :: w(:)
    integer :: r(count(w(:)(1:1) == 'a'))
    r = 11
  end function
  function middles(w, c, k) result(r)
    character(len=*), intent(in) :: w(:), c
    integer, intent(in) :: k
    integer :: r(count(w(2:)(k:) /= c) + count(w(:)(:k) >= 'b'))
    r = 12
  end function
end module
module mpassbnd
  use msubbnd
  use melembnd
end module
