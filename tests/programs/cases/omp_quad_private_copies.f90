! PRIVATE, FIRSTPRIVATE, LASTPRIVATE and COPYPRIVATE copies of REAL(16)
! and COMPLEX(16) scalars and arrays.
program omp_quad_private_copies
  implicit none
  real(16) :: q, qa(3), last_q
  complex(16) :: z, za(2)
  real(8) :: w
  integer :: i, k
  q = 1.0_16 / 3.0_16
  qa = (/ 1.0_16, 2.0_16, 3.0_16 /) / 7.0_16
  z = (2.0_16, -1.0_16)
  za = (/ (1.0_16, 1.0_16), (0.5_16, -0.25_16) /)
  w = 0d0
!$omp parallel do firstprivate(q, qa, z) private(za) lastprivate(last_q) reduction(+:w)
  do i = 1, 12
    za(1) = z * i
    za(2) = conjg(za(1))
    last_q = q * i + qa(mod(i, 3) + 1)
    w = w + real(real(za(1) + za(2)), 8) + real(qa(1) * 7.0_16, 8)
  end do
!$omp end parallel do
  write (*, '(f40.34)') last_q
  write (*, '(f12.4)') w
  write (*, '(2f40.34)') q, qa(3)
  write (*, '(4f12.6)') z, za(2)
!$omp parallel sections lastprivate(z)
!$omp section
  z = (1.0_16, 0.0_16)
!$omp section
  z = cmplx(sqrt(2.0_16), -sqrt(3.0_16), 16)
!$omp end parallel sections
  write (*, '(2f40.34)') z
!$omp parallel private(q, k)
!$omp single
  q = exp(1.0_16)
!$omp end single copyprivate(q)
  k = int(q * 1000)
  if (k /= 2718) write (*, '(a)') 'copyprivate lost its value'
!$omp end parallel
  write (*, '(a)') 'done'
end program omp_quad_private_copies
