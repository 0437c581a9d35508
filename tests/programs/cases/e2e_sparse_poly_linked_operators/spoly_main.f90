program polydemo
  use sparse_poly
  implicit none
  type(poly) :: p, q, r, s, x
  integer :: i
  real(8) :: root, fx
  p = monomial(3d0, 100) + monomial(-2d0, 3) + monomial(1d0, 0)
  q = monomial(2d0, 3) + monomial(5d0, 1)
  call poly_print('p', p)
  call poly_print('q', q)
  r = p + q
  call poly_print('p+q', r)
  r = p - p
  call poly_print('p-p', r)
  write(*,'(A,I0,A,I0)') 'terms ', nterms(r), ' degree ', degree(r)
  x = monomial(1d0, 1)
  s = 1d0
  do i = 1, 5
     s = s * (x + monomial(1d0, 0))
  end do
  call poly_print('(x+1)^5', s)
  write(*,'(A,F12.4)') 's(1)', s .eval. 1d0
  write(*,'(A,F12.4)') 's(-2)', s .eval. (-2d0)
  r = deriv(s)
  call poly_print('ds', r)
  r = (x - monomial(1d0, 0)) * (x + monomial(1d0, 0))
  call poly_print('x^2-1', r)
  write(*,*) 'eq', r == monomial(1d0, 2) - monomial(1d0, 0), r == s
  ! Newton on x^3 - 2x - 5
  r = x*x*x - 2d0*x - monomial(5d0, 0)
  call poly_print('f', r)
  q = deriv(r)
  root = 2
  do i = 1, 6
     fx = r .eval. root
     root = root - fx / (q .eval. root)
  end do
  write(*,'(A,F16.12)') 'root', root
  r = r
  call poly_print('self', r)
  r = 0d0
  call poly_print('zero', r)
  s = -s
  call poly_print('-s', s)
  call poly_free(p); call poly_free(q); call poly_free(s); call poly_free(x)
  write(*,'(A,4I3)') 'freed', nterms(p), nterms(q), nterms(s), degree(x)
end program polydemo
