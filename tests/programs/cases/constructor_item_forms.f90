! Array constructors of COMPLEX elements, with array-valued items (whole
! arrays, sections, sections in an implied DO), of CHARACTER expression
! items, and a constructor passed to an assumed-shape dummy.
program p
  complex z, c(3), d(2)
  real v(2), r(5), q(8), a(5), b(2)
  integer i, k(6), n
  character(2) s(2), e(3)
  character(1) ch
  z = (3.0, -1.0)
  c = (/ (1.0, 2.0), z, z * 2.0 /)
  print '(3(2f6.1))', c
  d = (/ z + (1.0, 1.0), conjg(z) /)
  print '(2(2f6.1))', d
  c = (/ (cmplx(i, 2*i), i = 1, 3) /)
  print '(3(2f6.1))', c
  v = (/ 1.5, 2.5 /)
  r(1:3) = (/ v, 0.0 /)
  print '(3f6.2)', r(1:3)
  a = (/ (real(i), i = 1, 5) /)
  b = (/ 9.0, 8.0 /)
  q(1:5) = (/ a(1:3), b /)
  print '(5f6.2)', q(1:5)
  q = (/ (a(i:i+1), i = 1, 3), b /)
  print '(8f6.2)', q
  r = (/ a(5:1:-2), v /) + 1.0
  print '(5f6.2)', r
  n = 3
  k = (/ (i, i = 1, n), (/ (10*i, i = 1, n) /) /)
  print '(6i4)', k
  k(1:4) = (/ k(5:6), k(1:2) /)
  print '(6i4)', k
  ch = 'c'
  s = (/ 'k' // ch, 'x ' /)
  print '(2a3)', s
  e = (/ s(2)(1:1) // 'y', ch // ch, trim(s(1)) /)
  print '(3a3)', e
  call show((/ 1, 2, 3 /))
  call show((/ (i*i, i = 1, n), k(6) /))
  call show((/ k(1:2), n /))
  call showz((/ z, (0.0, 1.0) /))
contains
  subroutine show(x)
    integer x(:)
    print '(i3, a, 10i4)', size(x), ':', x
  end subroutine
  subroutine showz(x)
    complex x(:)
    print '(i3, a, 4f6.1)', size(x), ':', x
  end subroutine
end
