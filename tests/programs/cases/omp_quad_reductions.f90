! REDUCTION of REAL(16) and COMPLEX(16) variables with +, *, MAX and MIN,
! beside reductions of other kinds in the same directive; values are exact
! in any order of combining.
program omp_quad_reductions
  implicit none
  real(16) :: qs, qp, qmax, qmin, qa(2)
  complex(16) :: zs, zp
  integer(8) :: ks
  real(4) :: amin
  integer :: i
  qs = 0; qp = 1; qmax = -1; qmin = 1000; qa = 0
  zs = 0; zp = (1.0_16, 0.0_16); ks = 0; amin = 1e30
!$omp parallel do reduction(+:qs, zs, ks, qa) reduction(*:qp, zp) &
!$omp& reduction(max:qmax) reduction(min:qmin, amin)
  do i = 1, 40
    qs = qs + real(i, 16) / 8
    qa(1) = qa(1) + 2.0_16 ** (-100) * i
    qa(2) = qa(2) - real(i * i, 16)
    zs = zs + cmplx(real(i, 16), -real(i, 16) / 4, 16)
    if (mod(i, 10) == 0) then
      qp = qp * 2.5_16
      zp = zp * (0.0_16, 2.0_16)
    end if
    ks = ks + int(i, 8) ** 5
    qmax = max(qmax, real(mod(i * 7, 40), 16) / 3)
    qmin = min(qmin, real(mod(i * 13, 41), 16) - 0.5_16)
    amin = min(amin, real(i) / 8.0)
  end do
!$omp end parallel do
  write (*, '(f12.4,es44.33)') qs, qa(1)
  write (*, '(f14.1)') qa(2)
  write (*, '(2f12.4)') zs
  write (*, "(f12.6,2f10.2)") qp, real(zp), abs(aimag(zp))
  write (*, '(2f40.34)') qmax, qmin
  write (*, '(i22,f10.4)') ks, amin
end program omp_quad_reductions
