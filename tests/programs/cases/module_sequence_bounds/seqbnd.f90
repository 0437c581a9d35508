! Result bounds that read assumed-size and adjustable dummies of rank 2 or
! more, of lower bounds other than 1, whole or by sections with one
! subscript a triplet or a vector, and MERGE of dummy arrays; each result
! holds its bound's value.
module mseqbnd
contains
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
  function r(w, n)
    integer :: n, w(n, 2)
    integer :: r(sum(w(n, :)) + sum(w))
    r = sum(w(n, :)) + sum(w)
  end function
  function wa(v, n)
    integer :: n, v(n)
    integer :: wa(sum(v))
    wa = sum(v)
  end function
  function sh(v, n)
    integer :: n, v(0:n)
    integer :: sh(sum(v(1:n)) + sum(v(:1)))
    sh = sum(v(1:n)) + sum(v(:1))
  end function
  function vs(v, n)
    integer :: n, v(2:n)
    integer :: vs(sum(v((/ 3, n /))))
    vs = sum(v((/ 3, n /)))
  end function
end module mseqbnd
module mseqchr
contains
  function vk(v, k, n)
    integer :: n, k(:), v(0:n)
    integer :: vk(sum(v(k)))
    vk = sum(v(k))
  end function
  function wk(w, k, n)
    integer :: n, k(2), w(n, *)
    integer :: wk(sum(w(k, 2)) + sum(w(2, (/ 1, 3 /))))
    wk = sum(w(k, 2)) + sum(w(2, (/ 1, 3 /)))
  end function
  function cc(c, n)
    integer :: n
    character(len=3) :: c(n, *)
    integer :: cc(count(c(:, 2)(1:1) == 'a') + count(c(2, 1:3) /= 'abc'))
    cc = count(c(:, 2)(1:1) == 'a') + count(c(2, 1:3) /= 'abc')
  end function
  function cw(c, n)
    integer :: n
    character(len=2) :: c(2:n)
    integer :: cw(count(c == 'ab') + 1)
    cw = count(c == 'ab') + 1
  end function
  function rx(x, n)
    integer :: n
    real :: x(n, n)
    integer :: rx(sum(nint(x(:, n))) + maxval(ceiling(x)))
    rx = sum(nint(x(:, n))) + maxval(ceiling(x))
  end function
  function me(v, n)
    integer :: n, v(:)
    integer :: me(sum(merge(v, 0, v > n)))
    me = sum(merge(v, 0, v > n))
  end function
  function mx(x, w, n)
    integer :: n, w(n, *)
    real :: x(:)
    integer :: mx(count(merge(x, -x, x > 0.0) > 1.5) + sum(merge(tsource=w(:, 1), fsource=1, mask=w(:, 2) < 6)))
    mx = count(merge(x, -x, x > 0.0) > 1.5) + sum(merge(tsource=w(:, 1), fsource=1, mask=w(:, 2) < 6))
  end function
  function mc(c, n)
    integer :: n
    character(len=2) :: c(:)
    integer :: mc(maxval(merge(len_trim(c), n, c /= 'zz')))
    mc = maxval(merge(len_trim(c), n, c /= 'zz'))
  end function
end module mseqchr
