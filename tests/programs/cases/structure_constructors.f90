! Structure constructors as values, of run-time values and nested.
program p
  type pt
    integer x
    real y
  end type
  type seg
    type(pt) a, b
    integer tag
  end type
  type(pt) q
  type(seg) s
  integer n
  q = pt(3, 1.5)
  print '(i4, f8.3)', q%x, q%y
  n = 7
  s = seg(pt(1, 1.0), pt(n, 2.0 * n), n + 1)
  print '(i4, f8.3, i4, f8.3, i4)', s%a%x, s%a%y, s%b%x, s%b%y, s%tag
  q = pt(q%x * 2, q%y + q%x)
  print '(i4, f8.3)', q%x, q%y
end
