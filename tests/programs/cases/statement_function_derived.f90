! Statement functions of derived type and with derived-type dummies whose
! actuals are constructors and other statement functions' results.
program statement_function_derived
  type pt
    real :: x, y
  end type
  type(pt) :: p, b, m, q, c
  real :: d, r
  m(p, q) = pt((p%x + q%x) / 2, (p%y + q%y) / 2)
  d(p) = p%x * p%y
  b = pt(3.0, 4.0)
  r = d(m(b, b))
  print '(F8.3)', r
  p = m(b, pt(1.0, 0.0))
  print '(2F8.3)', p
  print '(F8.3)', d(m(b, b))
  c = m(m(b, b), b)
  print '(2F8.3)', c
  print '(F8.3)', d(pt(1.0, 2.0))
  print '(A)', 'end'
end program
