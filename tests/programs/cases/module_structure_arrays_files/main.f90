! The constants through USE: in constant expressions, whole-value
! assignments, component sections, actual arguments and I/O lists.
program mc_show
  use mc_shapes, only: pair, holder, pt, seg, net, h, t, corners, c => corners, base, segs, none
  use mc_relay
  implicit none
  integer, parameter :: k = h%p(2)%a + h%p(1)%b + t(2)%b
  real, parameter :: sx = corners(2, 1)%x + web%s(2)%ends(1)%x
  character(len=4), parameter :: tg = c(1, 2)%tag
  integer, parameter :: ids(2) = (/ web%id, len_trim(web%s(2)%ends(2)%tag) /)
  type(pair) :: x(3)
  type(holder) :: y
  type(pt) :: g(2, 2)
  type(net) :: w
  integer :: ia(3)
  x = t
  y = h
  g = corners
  w = web
  ia = t%a
  print '(a, i4, f7.2, 1x, a, 2i3)', 'k', k, sx, tg, ids
  print '(a, 6i3)', 'x', x
  print '(a, 4i3)', 'y', y
  print '(a, 3i3, 2i3, 2i3)', 'sections', ia, t(2:3)%b, h%p%a
  print '(a, 4(f5.2, 1x, a4))', 'g', g
  print '(a, 2(f5.2, 1x, a4), 2l2, 2f5.1)', 'base', base
  print '(i3, 2(2(f5.2, 1x, a4), 2l2, 2f5.1), 3(1x, a4))', w
  print '(3(f5.2, 1x, a4), 2i3)', rw, lbound(rw), ubound(rw)
  print '(2f6.2, 2l2, 4f5.1)', corners(:, 2)%x, web%s%open(2), segs%z
  print '(a, 6i3, 6i3)', 'sq rev', sq, rev
  print '(a, 8i3)', 'hs', hs
  print '(a, i4, 4i3, 4i3, 3i3, i3)', 'relay', q, picked, back, bs, size(none)
  print '(a, 2i3, 2i3)', 'parts', hs(1)%p(2), hs%p(1)%b
  call take(segs, size(segs))
  call one(web%s(1)%ends(2))
  call pairs(t(2:3))
  print '(a, i3)', 'sum', total(hs(2)%p)
contains
  subroutine take(v, n)
    integer, intent(in) :: n
    type(seg), intent(in) :: v(n)
    print '(a, 2f6.2, 1x, a4)', 'take', v(2)%ends%x, v(1)%ends(2)%tag
  end subroutine
  subroutine one(p)
    type(pt), intent(in) :: p
    print '(a, f6.2, 1x, a4)', 'one', p%x, p%tag
  end subroutine
  subroutine pairs(v)
    type(pair), intent(in) :: v(:)
    print '(a, i3, 4i3)', 'pairs', size(v), v
  end subroutine
  integer function total(v)
    type(pair), intent(in) :: v(2)
    total = sum(v%a) + sum(v%b)
  end function
end program
