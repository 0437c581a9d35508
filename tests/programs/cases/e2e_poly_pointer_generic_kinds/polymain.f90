program e2e_poly_pointer_generic_kinds
  use poly_algebra
  use poly_eval_kinds, only: dp
  implicit none
  type(poly) :: p, q, r, s, t
  real(dp) :: x8, root
  real :: x4
  integer :: k
  p = new_poly((/ -1.0_dp, 0.0_dp, 1.0_dp /))          ! x^2 - 1
  q = new_poly((/ 2.0_dp, 1.0_dp /))                   ! x + 2
  call show('p', p)
  call show('q', q)
  r = p + q
  call show('p+q', r)
  r = p - q
  call show('p-q', r)
  r = p * q
  call show('p*q', r)
  s = r - p*q
  call show('pq-pq', s)
  t = 3.0_dp * q - q - q - q
  call show('3q-3q', t)
  s = 2.5_dp
  call show('const', s)
  ! defined assignment makes a deep copy: changing r leaves s alone
  s = r
  r%c(0) = 100.0_dp
  call show('copy', s)
  print '(a,l2)', 'distinct storage:', .not. associated(s%c, r%c)
  r = derivative(s)
  call show('d/dx', r)
  r = derivative(derivative(derivative(derivative(s))))
  call show('d4/dx4', r)
  ! evaluate through the REAL(4) and REAL(8) specifics
  x4 = 1.5
  x8 = 1.5_dp
  print '(a,f10.4,f10.4)', 'p*q at 1.5 (r4,r8):', eval(s, x4), eval(s, x8)
  print '(a,f12.6)', 'horner r4 direct:', horner((/ 1.0, -3.0, 2.0 /), 0.25)
  ! Newton on p*q from x=3: converges to root 1
  root = 3.0_dp
  r = derivative(s)
  do k = 1, 30
    if (abs(eval(s, root)) < 1.0e-13_dp) exit
    root = root - eval(s, root) / eval(r, root)
  end do
  print '(a,f12.8,a,l2)', 'newton root:', root, '  few steps:', k < 10
  ! power of a polynomial by repeated multiply
  t = new_poly((/ 1.0_dp, 1.0_dp /))
  r = 1.0_dp
  do k = 1, 5
    r = r * t
  end do
  call show('(1+x)^5', r)
  print '(a,f8.1)', 'sum of coefficients:', sum(r%c)
  print '(a,l2)', 'r4 and r8 agree:', abs(eval(r, 0.5) - real(eval(r, 0.5_dp))) < 1.0e-5
  call free_poly(p); call free_poly(q); call free_poly(r); call free_poly(s); call free_poly(t)
  print '(a,i3,l2)', 'freed:', degree(p), associated(p%c)
end program e2e_poly_pointer_generic_kinds
