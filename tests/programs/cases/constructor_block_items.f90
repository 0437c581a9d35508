! Array constructors with CHARACTER and derived-type array-valued items
! (whole arrays, sections, sections in implied DOs) and with array items
! that are expressions of arrays whose size is known only at run time
! (elemental references among them).
program p
  type pt
    integer x
    real y
  end type
  character(2) s(3), t(6)
  type(pt) q(2), r(5)
  integer i, n, k(7)
  real a(4), b(3)
  s = (/ 'ab', 'cd', 'ef' /)
  t = (/ s, s(3:1:-1) /)
  print '(6(1x, a))', t
  t = (/ ('x' // achar(48 + i), i = 1, 2), s(2:3), s(1:2) /)
  print '(6(1x, a))', t
  t = (/ (s(i:i+1), i = 1, 2), 'zz', 'yy' /)
  print '(6(1x, a))', t
  q = (/ pt(1, 0.5), pt(2, 1.5) /)
  r = (/ q, pt(3, 2.5), q(2:1:-1) /)
  print '(5(1x, i2, f4.1))', r
  r = (/ (q(i:2), i = 1, 2), pt(9, 9.0), pt(8, 8.0) /)
  print '(5(1x, i2, f4.1))', r
  call show((/ s(1:2), 'qq' /))
  n = 3
  a = (/ 1.0, 2.0, 3.0, 4.0 /)
  call sums(a(1:n), a)
  k = 0
  call ints(k(1:n), n)
  print '(7i4)', k
contains
  elemental real function twice(x)
    real, intent(in) :: x
    twice = 2.0 * x
  end function
  subroutine show(c)
    character(*) c(:)
    print '(2i3, 3(1x, a))', len(c), size(c), c
  end subroutine
  subroutine sums(u, v)
    real u(:), v(:)
    b = (/ u(2:) * 2.0, -1.0 /)
    print '(3f6.1)', b
    print '(8f6.1)', (/ u + 1.0, 0.0, -v /)
    print '(8f6.1)', (/ (u * real(i), i = 1, 2) /)
    print '(8f6.1)', (/ abs(u - 2.0), twice(u) + 1.0, max(u, 2.5) /)
  end subroutine
  subroutine ints(m, c)
    integer m(:), c, i
    m = (/ (i, i = 1, c) /)
    k = (/ m * m, 0, m - 1 /)
  end subroutine
end
