program complex_kinds
  implicit none
  complex :: a, b, v(4), m(2, 2)
  complex(8) :: z, w(3)
  real :: r
  integer :: i
  a = (3.0, -4.0)
  b = cmplx(0.5, 2.0)
  write (*, '(a, 2f8.3)') 'a*b ', a * b
  write (*, '(a, 2f8.3)') 'a/b ', a / b
  write (*, '(a, 2f8.3)') 'a**3 ', a**3
  write (*, '(a, 2f8.4)') 'a**-2 ', a**(-2)
  write (*, '(a, f8.3, 2f8.3)') 'abs conjg ', abs(a), conjg(a)
  write (*, '(a, 2f8.3)') 'a + 2 ', a + 2
  write (*, '(a, 2f8.3)') '2.5 * a ', 2.5 * a
  write (*, '(a, 2f8.3)') 'a - 1d0 ', a - 1.0d0
  r = real(a) + aimag(a)
  write (*, '(a, f8.3)') 're+im ', r
  v = (/ (cmplx(i, -i), i = 1, 4) /)
  write (*, '(a, 2f8.2)') 'sum ', sum(v)
  write (*, '(a, 2f8.2)') 'product ', product(v(1:3))
  write (*, '(a, 2f8.2)') 'dot_product (conjugated) ', dot_product(v, v)
  write (*, '(a, 2f8.2)') 'dot_product mixed ', dot_product(v(1:2), (/ (1.0, 0.0), (0.0, 1.0) /))
  m = reshape(v, (/ 2, 2 /))
  write (*, '(4(1x, 2f6.1))') matmul(m, m)
  write (*, '(4(1x, 2f6.1))') matmul(m, (/ (1.0, 1.0), (2.0, 0.0) /))
  z = (1.0d0, 1.0d0)
  w = (/ z, z * z, z**3 /)
  write (*, '(3(1x, 2f7.2))') w
  write (*, '(a, l2, l2)') 'compare ', a == (3.0, -4.0), z /= (1.0d0, 1.0d0)
  write (*, '(a, 2f8.4)') 'sqrt(-4) ', sqrt((-4.0, 0.0))
  write (*, '(a, 2f8.4)') 'exp(i pi) ', exp(cmplx(0.0d0, acos(-1.0d0), 8))
  write (*, '(a, 2f8.4)') 'log(-1) ', log((-1.0d0, 0.0d0))
  write (*, '(a, 2f10.5)') 'cos(z) ', cos(z)
  write (*, '(a, 2f8.3)') 'cmplx of complex ', cmplx(a, kind=8)
  write (*, '(a, i3, i3)') 'int nint of parts ', int(a), nint(aimag(b))
end program complex_kinds
