! Array constructors of CHARACTER and derived-type elements: constants,
! variables, elements and implied DOs (an empty one too), a constructor
! that reads its own target, structure constructors as items, and
! constructors as actual arguments.
program p
  type pt
    integer x
    real y
  end type
  character(3) s(3), c, t(4)
  character(5) w(2)
  type(pt) r(5), q
  integer i, n
  c = 'q'
  s = (/ 'ab ', c, 'xyz' /)
  print '(3a4)', s
  w = (/ c, s(3) /)
  print '(2a6)', w
  n = 2
  t = (/ (s(i), i = 3, 2, -1), (s(i), i = 1, n) /)
  print '(4a4)', t
  s(2:3) = (/ s(3), s(2) /)
  print '(3a4)', s
  n = 0
  t(1:2) = (/ (s(i), i = 1, n), 'p  ', 'qrs' /)
  print '(4a4)', t
  q = pt(9, 9.5)
  n = 2
  r = (/ (pt(i, 0.5 * i), i = 1, 3), q, pt(n, -1.0) /)
  print '(5(i3, f6.2))', r
  r(1:2) = (/ r(2), r(1) /)
  print '(5(i3, f6.2))', r
  call show((/ pt(q%x + 1, 0.25), q /), 2)
  call showi((/ (i * n, i = 1, 3), n /), 4)
contains
  subroutine show(a, m)
    integer m
    type(pt) a(m)
    print '(2(i3, f6.2))', a
  end subroutine
  subroutine showi(a, m)
    integer m
    integer a(m)
    print '(4i4)', a
  end subroutine
end
