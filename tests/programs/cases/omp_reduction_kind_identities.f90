! REDUCTION identities of each kind: MAX and MIN of values past a narrower
! kind's range (a narrower identity would win), IAND of INTEGER(8), the
! LOGICAL(1) operators, and a loop of no trips keeping the originals.
program omp_reduction_kind_identities
  implicit none
  integer :: i, n
  integer(8) :: k8max, k8min, k8and
  real(8) :: rmax, rmin
  integer(2) :: i2max, i2min
  integer(1) :: i1max
  logical(1) :: la, lo, lq, ln
  k8max = -8000000000000000000_8; k8min = 8000000000000000000_8; k8and = -1_8
  rmax = -1d300; rmin = 1d300; i2max = -30000; i2min = 30000; i1max = -100
!$omp parallel do reduction(max:k8max,rmax,i2max,i1max) reduction(min:k8min,rmin,i2min) &
!$omp reduction(iand:k8and)
  do i = 1, 2
    k8max = max(k8max, -7000000000000_8 * i)
    k8min = min(k8min, 7000000000000_8 * i)
    rmax = max(rmax, -1d200 * i)
    rmin = min(rmin, 1d200 * i)
    i2max = max(i2max, int(-10000 * i, 2))
    i2min = min(i2min, int(10000 * i, 2))
    i1max = max(i1max, int(-50 * i, 1))
    k8and = iand(k8and, not(ishft(1_8, 40 + i)))
  end do
  print *, k8max, k8min, k8and
  print *, rmax, rmin, i2max, i2min, i1max
  la = .true.; lo = .false.; lq = .true.; ln = .false.
!$omp parallel do reduction(.and.:la) reduction(.or.:lo) reduction(.eqv.:lq) reduction(.neqv.:ln)
  do i = 1, 5
    la = la .and. i /= 4
    lo = lo .or. i == 4
    lq = lq .eqv. i > 2
    ln = ln .neqv. i > 2
  end do
  print *, la, lo, lq, ln
  n = 0
  k8max = 5; k8and = 123456789012_8; rmin = 3d0; la = .false.; lo = .true.
!$omp parallel do reduction(max:k8max) reduction(iand:k8and) reduction(min:rmin) &
!$omp reduction(.and.:la) reduction(.or.:lo)
  do i = 1, n
    k8max = 0; k8and = 0; rmin = 0; la = .true.; lo = .false.
  end do
  print *, k8max, k8and, rmin, la, lo
end program
