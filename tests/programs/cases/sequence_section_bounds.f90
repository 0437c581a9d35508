! Result bounds that read sections of assumed-size dummies of rank 2 and 3
! (constant and non-constant lower bounds) and of an adjustable dummy, the
! actual of another shape, an element or a section, and of SIZE, LBOUND and
! UBOUND of such dummies; each result holds the same expression computed in
! the function, so size and value agree.
program sequence_section_bounds
  integer :: a(12), b(4, 3), i
  a = (/ (i, i = 1, 12) /)
  b = reshape(a, (/ 4, 3 /))
  call show(f(a, 3))
  call show(f(b, 2))
  call show(f(a(4), 2))
  call show(g(a, 2, 0))
  call show(g(b(2, 1), 3, 1))
  call show(h(a, 2))
  call show(t(a, 2, 2))
  call show(t(b(:, 2), 1, 2))
  call show(r(b, 2))
  call show(q(b, 2))
  call show(s(a, 2))
contains
  subroutine show(x)
    integer :: x(:)
    print '(2i5)', size(x), x(1)
  end subroutine
  function f(w, n)
    integer :: n, w(n, *)
    integer :: f(sum(w(:, 2)) + product(w(1, 1:2)))
    f = sum(w(:, 2)) + product(w(1, 1:2))
  end function
  function g(w, n, k)
    integer :: n, k, w(k:n+k-1, 0:*)
    integer :: g(maxval(w(k:n+k-1:2, 1)) - minval(w(k, 0:1)))
    g = maxval(w(k:n+k-1:2, 1)) - minval(w(k, 0:1))
  end function
  function h(w, n)
    integer :: n, w(0:n, *)
    integer :: h(count(w(:, 2) > 4) + 1)
    h = count(w(:, 2) > 4) + 1
  end function
  function t(w, n, m)
    integer :: n, m, w(n, m, *)
    integer :: t(sum(w(:, :, 2)))
    t = sum(w(:, :, 2))
  end function
  function r(w, n)
    integer :: n, w(n, 2)
    integer :: r(sum(w(n, :)) + sum(w))
    r = sum(w(n, :)) + sum(w)
  end function
  function q(w, n)
    integer :: n, w(0:n, 2:*)
    integer :: q(size(w, 1) * 10 + lbound(w, 2) + ubound(w, 1))
    q = size(w, 1) * 10 + lbound(w, 2) + ubound(w, 1)
  end function
  function s(w, n)
    integer :: n, w(0:n, 2:*)
    integer :: s(size(w(:, 3)) + sum(w(1:n, 2)))
    s = size(w(:, 3)) + sum(w(1:n, 2))
  end function
end program
