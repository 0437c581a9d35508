program poly_demo
  use polys
  implicit none
  type(poly4) :: a4, b4, pv(3)
  type(poly8) :: p, q, r, s, t(3)
  real(dp) :: x, root
  real(sp) :: xs(4)
  integer :: i, it

  a4%c(0:2) = (/ 1.0, -3.0, 2.0 /); a4%n = 2
  b4%c(0:1) = (/ -1.0, 1.0 /);      b4%n = 1
  call show('a4', a4)
  call show('b4', b4)
  call show('a4*b4', a4 * b4)
  call show('a4+b4', a4 + b4)
  call show("(a4*b4)'", deriv(a4 * b4))
  xs = (/ 0.0, 0.5, 1.0, 2.0 /)
  write(*,'(a,4f9.4)') 'a4 at xs:', a4 .of. xs

  p = a4
  q = (/ 2.0_dp, 0.0_dp, 0.0_dp, 1.0_dp /)
  call show('p', p)
  call show('q', q)
  call show('p+q', p + q)
  call show('a4+q', a4 + q)
  call show('p-q', p - q)
  call show('p*q', p * q)
  call show('2.5*q+1', 2.5_dp * q + 1.0_dp)
  call show('p(q)', p .of. q)
  write(*,'(a,f12.6)') '|q| =', abs(q)
  write(*,'(a,i0,a,i0,a,i0)') 'deg p*q = ', deg(p*q), '  size q = ', size(q), '  size a4 = ', size(a4)
  write(*,'(a,l1,a,l1)') 'p*q == q*p: ', (p*q) == (q*p), '   p == q: ', p == q
  r = p .of. q
  s = (p*p) .of. q
  write(*,'(a,l1)') '(p*p)(q) == p(q)*p(q): ', s == r * r

  ! Newton on q(x) = x^3 + 2 from 1.0
  root = -1.0_dp
  do it = 1, 30
    x = root
    root = x - (q .of. x) / (deriv(q) .of. x)
    if (abs(root - x) < 1.0e-14_dp) exit
  end do
  write(*,'(a,f18.14,a,es10.2,a,i0)') 'root of q:', root, ' residual', abs(q .of. root), ' iters ', it

  ! elemental operators on arrays of polynomials
  do i = 1, 3
    t(i) = (/ real(i, dp), 1.0_dp /)
    pv(i) = a4
    pv(i)%c(0) = real(i)
  end do
  t = t + t(3:1:-1)
  do i = 1, 3
    call show('t', t(i))
  end do
  pv = -pv
  write(*,'(a,3f8.3)') 'pv(1.5):', (pv(i) .of. 1.5_sp, i = 1, 3)
  write(*,'(a,3f8.3)') 't(2):', t .of. 2.0_dp
  t = pv + t
  write(*,'(a,3i3)') 'degrees:', (deg(t(i)), i = 1, 3)
  write(*,'(a,f10.4)') 'zero deriv deg: ', real(deg(deriv(deriv(deriv(p)))))
end program poly_demo
