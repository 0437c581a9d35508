program prwhadj
  implicit none
  integer :: a(6) = (/ 3, 1, 4, 1, 5, 9 /)
  integer :: m(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  integer :: i
  interface
    function ext(v, n) result(r)
      integer, intent(in) :: n, v(n)
      integer :: r(maxval(v) - 1)
    end function
    function extdo(v, n) result(r)
      integer, intent(in) :: n, v(:)
      integer :: i
      integer :: r(sum(v((/ (i, i = n, 1, -1) /))))
    end function
  end interface
  i = -5
  print *, size(f1(a, 3)), size(f1(a(4:6), 2)), f1((/ 1, 1 /), 2)
  print *, size(f2(m, 2)), size(f2(m, 1)), size(f3(a, 2)), f4(a, 4)
  print *, size(d1(a, 3)), size(d2(m, 2)), size(d1(a(6:1:-1), 2)), i
  print *, size(ext(a, 3)), ext(a(5:6), 2), size(extdo(a, 5)), extdo(a(2:), 2)
  print *, len(c1(a, 2)), c1(a, 2)
contains
  function f1(v, n) result(r)
    integer, intent(in) :: n, v(n)
    integer :: r(sum(v))
    r = v(1)
  end function
  function f2(w, n) result(r)
    integer, intent(in) :: n, w(n, 3)
    integer :: r(size(w, 2), sum(w) / 3)
    r = 2
  end function
  function f3(v, n) result(r)
    integer, intent(in) :: n, v(0:n)
    integer :: r(count(v > 2):maxval(v))
    r = 3
  end function
  function f4(v, n) result(r)
    integer, intent(in) :: n, v(n)
    integer :: r(2:minval(v) + 2)
    r = lbound(r, 1)
  end function
  function d1(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: i
    integer :: r(sum(v((/ (2 * i, i = 1, n) /))))
    r = 4
  end function
  function d2(w, n) result(r)
    integer, intent(in) :: w(:, :), n
    integer :: i, j
    integer :: r(sum(w(n, (/ ((i, i = 1, j), j = 1, 2) /))))
    r = 5
  end function
  function c1(v, n) result(r)
    integer, intent(in) :: n, v(n)
    character(len=sum(v)) :: r
    r = repeat('x', len(r))
  end function
end program
function ext(v, n) result(r)
  implicit none
  integer, intent(in) :: n, v(n)
  integer :: r(maxval(v) - 1)
  r = v(1)
end function
function extdo(v, n) result(r)
  implicit none
  integer, intent(in) :: n, v(:)
  integer :: i
  integer :: r(sum(v((/ (i, i = n, 1, -1) /))))
  r = n
end function
