! Small matrix products of REAL(16) operands (with a REAL(8) one mixed in)
! and of whole array components (of a scalar, of an array element, nested,
! INTEGER, into a component). The REAL(16) values are exact in binary128
! but one, printed to fewer digits than it holds.
program inline_matmul_quad_parts
  implicit none
  type inner
    real :: m(2,2)
  end type
  type holder
    real :: a(2,3), b(3,2)
    integer :: k(2,2), u(2)
    type(inner) :: s
  end type
  real(16) :: qa(2,3), qb(3,2), qc(2,2), qv(3), qr(2)
  real(8) :: d(3)
  type(holder) :: h, hs(3)
  real :: c(2,2)
  integer :: i, j
  qa = reshape((/ 1.0_16, 2.0_16, 3.0_16, 4.0_16, 5.0_16, 6.0_16 /), (/ 2, 3 /))
  qb = reshape((/ 1.0_16, 0.5_16, 2.0_16, -1.0_16, 3.0_16, 0.25_16 /), (/ 3, 2 /))
  qv = (/ 1.0_16, 2.0_16, 3.0_16 /)
  d = (/ 0.5d0, -2d0, 4d0 /)
  qc = matmul(qa, qb)
  print '(4F10.4)', qc
  qr = matmul(qa, qv) - 1
  print '(2F10.4)', qr
  print '(3F10.4)', matmul(qr, qa)
  print '(2F10.4)', matmul(qa, d)
  qa(1,1) = 1.0_16 / 3.0_16
  qr = matmul(qa, qv)
  print '(2F34.28)', qr
  h%a = reshape((/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /), (/ 2, 3 /))
  h%b = reshape((/ 1.0, 0.5, 2.0, -1.0, 3.0, 0.25 /), (/ 3, 2 /))
  h%k = reshape((/ 1, -2, 3, 4 /), (/ 2, 2 /))
  h%u = (/ 5, 7 /)
  h%s%m = reshape((/ 0.0, 1.0, 1.0, 0.0 /), (/ 2, 2 /))
  do j = 1, 3
    hs(j)%a = h%a * j
    hs(j)%b = h%b - j
  end do
  c = matmul(h%a, h%b)
  print '(4F8.3)', c
  c = matmul(hs(2)%a, h%b) + matmul(h%s%m, c)
  print '(4F8.3)', c
  h%s%m = matmul(h%a, hs(3)%b)
  print '(4F8.3)', h%s%m
  print '(4I5)', matmul(h%k, h%k), matmul(h%u, h%k), matmul(h%k, h%u)
  print '(3F8.3)', matmul(h%u, hs(1)%a)
end program
