program quad_arrays
  implicit none
  integer, parameter :: qp = selected_real_kind(30)
  real(qp) :: a(4, 4), b(4), x(4), h(6)
  complex(qp) :: z, w
  integer :: i, j
  forall (i = 1:4, j = 1:4) a(i, j) = 1.0_qp/real(i + j - 1, qp)
  b = matmul(a, (/ 1.0_qp, -1.0_qp, 2.0_qp, 0.5_qp /))
  write (*, '(es40.30)') b
  write (*, '(es40.30)') dot_product(b, b), sum(a), product(b)
  write (*, '(es40.30)') maxval(a(2:, :)), minval(a)
  h = (/ (1.0_qp/real(i, qp)**2, i = 1, 6) /)
  write (*, '(f36.30)') sum(h)
  z = (1.0_qp, 2.0_qp)
  w = z*z/(3.0_qp - z) + sqrt(z)
  write (*, '(2f38.32)') w
  write (*, '(2f38.32)') exp(z)
  write (*, '(f38.32)') abs(z)
  x = b
  x(2:4) = x(1:3)*2.0_qp
  write (*, '(f38.30)') x(4)
  write (*, '(f38.30)') real(1.0d0/3.0d0, qp) - 1.0_qp/3.0_qp
  write (*, '(i4)') kind(z)
end program quad_arrays
