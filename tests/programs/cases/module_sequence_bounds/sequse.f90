program psequse
  use mseqbnd
  use mseqchr
  implicit none
  integer :: a(12), b(4, 3), i
  character(len=3) :: t(8)
  real :: y(9)
  a = (/ (i, i = 1, 12) /)
  b = reshape(a, (/ 4, 3 /))
  call show(f(a, 3))
  call show(f(b, 2))
  call show(f(a(4), 2))
  call show(g(a, 2, 0))
  call show(g(b(2, 1), 3, 1))
  call show(h(a, 2))
  call show(r(b, 2))
  call show(wa(a(3), 4))
  call show(wa(b(:, 2), 3))
  call show(vs(a, 5))
  call show(sh(a(2), 3))
  t = (/ 'abc', 'xbc', 'abd', 'aaa', 'abc', 'zzz', 'abc', 'qqq' /)
  y = (/ (0.5 * i, i = 1, 9) /)
  call show(vk(a, (/ 0, 2, 2 /), 3))
  call show(wk(a(2), (/ 1, 3 /), 3))
  call show(cc(t, 2))
  call show(cc(t(3), 3))
  call show(cw(t(1:5)(1:2), 4))
  call show(rx(y, 3))
  call show(me((/ 1, 5, 7, 2 /), 2))
  call show(mx((/ 1.0, -2.0, 3.0, -0.5 /), a, 3))
  call show(mc((/ 'a ', 'zz', 'bb' /), 1))
contains
  subroutine show(x)
    integer :: x(:)
    print '(2i5)', size(x), x(1)
  end subroutine
end program psequse
