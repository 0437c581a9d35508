! Result bounds whose vector subscripts are array constructors with implied
! DOs (nested, strided, of elements of dummies and beside other values),
! through a module file; each result holds its bound's value.
module mimpdo
  implicit none
contains
  function f(v, n)
    integer, intent(in) :: v(:), n
    integer :: i
    integer :: f(sum(v((/ (i, i = 1, n) /))))
    f = sum(v((/ (i, i = 1, n) /)))
  end function
  function g(v, k, n)
    integer, intent(in) :: v(:), k(:), n
    integer :: i, j
    integer :: g(sum(v((/ n, ((i + j - 1, j = 1, i), i = 1, 2), (k(i), i = size(k), 1, -1) /))))
    g = sum(v((/ n, ((i + j - 1, j = 1, i), i = 1, 2), (k(i), i = size(k), 1, -1) /)))
  end function
  function h(w, n)
    integer, intent(in) :: n, w(:)
    integer :: i
    integer :: h(count(w((/ (2 * i, i = 1, n / 2) /)) > 2) + maxval(w((/ (i, i = n, 1, -2) /))))
    h = count(w((/ (2 * i, i = 1, n / 2) /)) > 2) + maxval(w((/ (i, i = n, 1, -2) /)))
  end function
end module mimpdo
program pimpdo
  use mimpdo
  implicit none
  integer :: a(8) = (/ 3, 1, 4, 1, 5, 9, 2, 6 /)
  call show(f(a, 3))
  call show(f(a, 0 + 1))
  call show(g(a, (/ 8, 6 /), 5))
  call show(h(a, 7))
contains
  subroutine show(x)
    integer, intent(in) :: x(:)
    print '(2i5)', size(x), x(1)
  end subroutine
end program pimpdo
